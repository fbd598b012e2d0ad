/*
 * Keeps the Japanese and English wording of each AddedText message in one table, indexed by the
 * enum's value, and hands out one language's text. Word returns a view of the entry for that
 * language. WordWith copies that text and puts the given values in place of its numbered marks.
 * The table's rows must follow the enum's order; the check below catches a wrong count but not
 * rows in the wrong order.
 */
#include "text/added_texts.h"

#include <iterator>

#include "text/ui_text.h"

namespace {

// In the order of AddedText.
constexpr UiText kAdded[] = {
    {u"%1 はフォルダーです。ファイルを指定してください。", u"%1 is a folder, not a file."},
    {u"%1 は通常のファイルではありません（デバイスやパイプなど）。",
     u"%1 is not a regular file (it is a device, a pipe or the like)."},
    {u"%1 は他のユーザーのリンクのため、たどりません。",
     u"%1 is a link that belongs to another user; it is not followed."},
    {u"%1 を読み込むためのメモリが足りません。", u"There is not enough memory to read %1."},
    {u"次の文字列には CSV ファイルの文字コード (%1) にない文字があり、その文字は「?」で書かれました。\n\n%2",
     u"These texts hold characters that the code page of the CSV file (%1) lacks; those characters were "
     u"written as \"?\".\n\n%2"},
    {u"ほか", u"and others"},
    {u"前回は保存されていないレコードデータ %1 件を残して終了しました（最後のデータ：%2）。\n\n復元しますか？",
     u"The program ended last time with %1 records that were not saved (the last taken %2).\n\nRecover them?"},
    {u"レコードデータは次のファイルに残しました。後で rv7300s-cli recover で復元できます。\n\n%1",
     u"The records were kept in this file; rv7300s-cli recover can recover them later.\n\n%1"},
    {u"ファイルの破損のため、%1 件のレコードデータを復元できませんでした。",
     u"%1 records could not be recovered because the file is damaged."},
    {u"メーターのケーブルは接続されています (%1、COM%2) が、このユーザーには開く権限がありません。"
     u"プログラムの udev ルール (60-rv7300s.rules、パッケージに含まれます) をインストールしてケーブルを挿し直すか、"
     u"\"dialout\" グループに参加して (sudo adduser $USER dialout) ログインし直してください。",
     u"The meter's cable is plugged in (%1, COM%2), but this user may not open it. Install the program's udev "
     u"rule (60-rv7300s.rules, in the package) and plug the cable in again, or join the \"dialout\" group "
     u"(sudo adduser $USER dialout) and log in again."},
    {u"メーターのケーブルは接続されています (%1、COM%2) が、%3 が使用中です。"
     u"そのプログラムを終了してから、もう一度お試しください。",
     u"The meter's cable is plugged in (%1, COM%2), but %3 is using it. Close that program, then try again."},
    {u"メーターのケーブルは接続されています (%1、COM%2) が、他のプログラム (別の Quorvia のウィンドウ、rv7300s-cli、"
     u"端末プログラム、ModemManager など) が使用中です。そのプログラムを終了してから、もう一度お試しください。",
     u"The meter's cable is plugged in (%1, COM%2), but another program is using it (another Quorvia window, "
     u"rv7300s-cli, a terminal program or ModemManager). Close it, then try again."},
    {u"保存されていないレコードデータが %1 件あります。\n\nすべて消去しますか？",
     u"%1 records are not saved.\n\nClear them all?"},
    {u"再接続後も記録を続ける", u"Continue the recording after reconnection"},
    {u"メーターが応答しません。応答を待っています", u"the meter does not answer; waiting for it"},
    {u"メーターが応答しません", u"the meter does not answer"},
    {u"メーターが再び応答しました。記録を続けます", u"the meter answers again; the recording goes on"},
    {u"記録を終了しました：%1", u"the recording ended: %1"},
    {u"別のメーターが応答しました（%1、製造番号 %2）", u"another meter answered (%1, serial number %2)"},
    {u"機能が %1 になりました", u"the function is now %1"},
    {u"レンジが %1 になりました", u"the range is now %1"},
    {u"%1 がオンになりました", u"%1 is now on"},
    {u"%1 がオフになりました", u"%1 is now off"},
    {u"本体設定が %1 になりました", u"the meter's setting is now %1"},
    {u"メーターの機能とレンジを読み取れません", u"the meter's function and range cannot be read"},
    {u"%1 は既に存在します。", u"%1 already exists."},
    {u"ジャーナルに書き込めません。%1 ジャーナルにあるのは %2 "
     u"件のレコードデータです。それ以降のレコードデータはメモリーにのみあり、"
     u"保存する前にプログラムが終了すると失われます。",
     u"The journal cannot be written: %1 It holds %2 records; the records after them are only in memory, and are "
     u"lost if the program ends before they are saved."},
};
// The table holds one row for each enumerator up to journalUnwritable, the enum's last one, so
// adding a text to the enum without its row, or a row without its text, stops the build.
static_assert(std::size(kAdded) == static_cast<std::size_t>(AddedText::journalUnwritable) + 1);

}  // namespace

std::u16string_view Word(AddedText text, int language) {
  // The enum's value is used directly as the row index, so `text` must be one of AddedText's named
  // values.
  const UiText& entry = kAdded[static_cast<std::size_t>(text)];
  // Only 0 picks Japanese; 1, negative numbers and any other value give English.
  return language == 0 ? entry.japanese : entry.english;
}

// Marks with no value given stay as written, and values beyond the text's marks are ignored.
std::u16string WordWith(AddedText text, int language, std::initializer_list<std::u16string_view> values) {
  std::u16string filled(Word(text, language));
  // The mark number starts at '1' and goes up by one per value, so the first nine values fill "%1"
  // to "%9".
  char16_t number = u'1';
  for (const std::u16string_view value : values) {
    const std::u16string mark{u'%', number++};
    // Every occurrence of a mark is replaced. The search resumes just past the inserted value, so
    // that value is not searched again for the same mark. Text put in for an earlier mark is still
    // searched for later marks: with {"a%2", "b"}, "%1 x %2" becomes "a%2 x %2", then "ab x b".
    for (std::size_t at = filled.find(mark); at != std::u16string::npos; at = filled.find(mark, at + value.size())) {
      filled.replace(at, mark.size(), value);
    }
  }
  // Unlike Word's view into the static table, the filled text is a string the caller owns.
  return filled;
}
