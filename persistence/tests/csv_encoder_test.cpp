// The code page of a CSV file, and the texts it could not hold.
#include <gtest/gtest.h>

#include "persistence/csv_encoder.h"

namespace {

// The system code page that most cases start from; the loss report gives it back as 1252 and the
// message shows it as CP1252.
constexpr int kWestern = 1252;

// The Japanese interface on a system without a Japanese code page wrote
// every Japanese character as "?".
TEST(CsvEncoderTest, TheCodePageHoldsTheInterfaceLanguage) {
  // Each row is a system code page, an interface language and the page CsvCodePage must choose. In
  // these rows Japanese gets 932 on every system except a UTF-8 one, which stays UTF-8, and
  // English keeps the system's page.
  struct Case {
    int system;
    Language language;
    int codePage;
  };
  constexpr Language kJapanese = Language::japanese;
  constexpr Language kEnglish = Language::english;
  const Case cases[] = {
      {kWestern, kJapanese, 932}, {1250, kJapanese, 932},
      {932, kJapanese, 932},      {kUtf8CodePage, kJapanese, kUtf8CodePage},
      {932, kEnglish, 932},       {kWestern, kEnglish, kWestern},
      {1250, kEnglish, 1250},
  };
  for (const Case& c : cases) {
    // The rows carry no name, so the system page and the language number are streamed to identify
    // a failing row.
    EXPECT_EQ(CsvCodePage(c.language, c.system), c.codePage) << c.system << " " << static_cast<int>(c.language);
  }
  // A Japanese encoder on a Western system must encode katakana without loss, and it notes no lost
  // text.
  CsvEncoder japanese(Language::japanese, kWestern);
  std::string line;
  japanese.AppendField(line, u"レコードデータ", u',', true);
  EXPECT_EQ(line, "\x83\x8C\x83\x52\x81\x5B\x83\x68\x83\x66\x81\x5B\x83\x5E");
  EXPECT_TRUE(japanese.Losses().texts.empty());
}

TEST(CsvEncoderTest, WhatTheCodePageLacksIsAQuestionMarkAndItsTextIsNotedOnce) {
  CsvEncoder western(Language::english, kWestern);
  std::string line;
  bool first = true;
  // Only the first field gets first=true, so every later field is preceded by the separator. 温度
  // occurs twice, "a,温" holds the separator, and µ exists in the Western page.
  for (std::u16string_view field : {u"No", u"温度", u"µA", u"温度", u"a,温", u"\U0001D11E"}) {
    western.AppendField(line, field, u',', first);
    first = false;
  }
  // Each lost character becomes one "?", and a field holding the separator is quoted. The literal
  // is split after \xB5 so that "A" is not read into the hex escape.
  EXPECT_EQ(line,
            "No,??,\xB5"
            "A,??,\"a,?\",?")
      << "a pair of surrogates is one character";
  const CsvLosses& losses = western.Losses();
  EXPECT_EQ(losses.codePage, 1252);
  // Lost texts are kept once each, in first-seen order, as the whole field including its kept
  // characters.
  EXPECT_EQ(losses.texts, (std::vector<std::u16string>{u"温度", u"a,温", u"\U0001D11E"}));
  EXPECT_FALSE(losses.more);
  EXPECT_EQ(CsvLossesMessage(losses, Language::english),
            u"These texts hold characters that the code page of the CSV file (CP1252) lacks; those characters were "
            u"written as \"?\".\n\n温度\na,温\n\U0001D11E");
  EXPECT_TRUE(CsvLossesMessage(CsvLosses{}, Language::english).empty());

  CsvEncoder lone(Language::english, kWestern);
  std::string bytes;
  // A high surrogate followed by a plain letter: the lone half becomes "?" and the "A" is not
  // swallowed as its partner.
  lone.Append(bytes,
              u"\xD800"
              u"A");
  EXPECT_EQ(bytes, "?A") << "a surrogate without its partner is one character, and the next is kept";
}

TEST(CsvEncoderTest, TheNotedTextsStayFewAndShort) {
  CsvEncoder western(Language::english, kWestern);
  std::string bytes;
  western.Append(bytes, std::u16string(100, u'温'));
  // Twelve distinct one-character texts follow the long one, thirteen lost texts in all. Only ten
  // are kept and more is set.
  for (char16_t c = u'一'; c < u'一' + 12; ++c) western.Append(bytes, std::u16string(1, c));
  const CsvLosses& losses = western.Losses();
  ASSERT_EQ(losses.texts.size(), 10u);
  // A long text is cut to its first 60 characters plus an ellipsis.
  EXPECT_EQ(losses.texts[0], std::u16string(60, u'温') + u"…");
  EXPECT_TRUE(losses.more);
  const std::u16string message = CsvLossesMessage(losses, Language::japanese);
  // The message follows the language asked for here, not the encoder's. With more set, it ends
  // with an extra line.
  EXPECT_TRUE(message.starts_with(u"次の文字列には CSV ファイルの文字コード (CP1252) にない文字があり")) << "Japanese";
  EXPECT_TRUE(message.ends_with(u"\nほか"));
}

}  // namespace
