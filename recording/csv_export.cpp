/*
 * Builds a CSV table from a recording and hands it on as code-page bytes, one line at a time.
 * WriteRecordingCsv writes a header with the meter's identity, the chosen header items, the
 * interval, function and range, then a column-title line and one line per record. The lines all
 * pass through a single CsvLine, which fills a CsvLineBuilder with fields and passes the finished
 * line, with CR LF, to the caller's write function. ExportRecordingCsv gathers those lines into 64
 * KiB chunks and writes them through ReplaceFile. The losses counted by the shared encoder are
 * returned once the last line is written.
 */
#include "recording/csv_export.h"

#include <iterator>
#include <optional>
#include <string>

#include "base/text_helpers.h"
#include "base/utf16.h"
#include "base/version.h"
#include "catalogue/catalogue.h"
#include "catalogue/configuration_commands.h"
#include "catalogue/model_traits.h"
#include "catalogue/value_format.h"
#include "link/identification.h"
#include "persistence/csv_encoder.h"
#include "persistence/csv_line_builder.h"
#include "persistence/replace_file.h"
#include "recording/record_rendering.h"
#include "recording/time_texts.h"
#include "text/text_id.h"

namespace {

constexpr std::u16string_view kRule = u"---------------------------------------";
constexpr std::u16string_view kMaker = u"VORNEK";

// The meters whose status has SLOW also report the settings that the last
// column names; a model index past them reads so too.
bool HasSlow(int model) { return ModelTraitsOf(model).slowStatus; }

// Rows whose recorded setting value has a column of its own.
bool SettingHasColumn(Family family, int row) {
  const RowSetting setting = SettingOf(family, row);
  return setting == RowSetting::dbmImpedance || setting == RowSetting::continuityThreshold ||
         setting == RowSetting::diodeThreshold;
}

// One line at a time: each field goes into the code page as it comes, and
// the finished line is handed on before the next one is begun.
class CsvLine {
 public:
  // Holds `write` by reference, so the function passed in must outlive the CsvLine;
  // WriteRecordingCsv's own parameter lasts for the whole call.
  CsvLine(char16_t separator, CsvEncoder& encoder, const std::function<void(std::string_view)>& write)
      : fields_(separator, encoder), write_(write) {}

  CsvLine& operator<<(std::u16string_view field) {
    fields_ << field;
    return *this;
  }

  void End() {
    // The builder is cleared after each hand-over and reused for the next line. End with no fields
    // writes just CR LF, which gives an empty line.
    fields_.Bytes() += "\r\n";
    write_(fields_.Bytes());
    fields_.Clear();
  }

 private:
  CsvLineBuilder fields_;
  const std::function<void(std::string_view)>& write_;
};

std::u16string Labelled(TextId text) { return UiWord(text) + u':'; }

// What every record line needs, looked up once for the whole file.
struct LineContext {
  int model;
  Family family;
  std::u16string mark;
  bool relativeTime;
  CDateTime firstRecordTime;
  std::u16string frequency, ohm, celsius, fahrenheit;
};

std::u16string MainFunctionText(const _RECORD_DATA& r, const LineContext& c) {
  // Models without csvNamesPeakMax get the plain long name. Others get the display name when there
  // is one, else the long name with " PEAK max" when peak was on.
  if (!ModelTraitsOf(c.model).csvNamesPeakMax) return LongName(c.family, r.mainFunction);
  // The loop range is named by the record's own setting, not by the mode
  // the meter happens to be in now.
  const std::u16string_view shown = MainDisplayName(c.family, r.mainFunction, r.settingValue);
  if (!shown.empty()) return std::u16string(shown);
  std::u16string name = LongName(c.family, r.mainFunction);
  if (r.peakOn) name += u" PEAK max";
  return name;
}

std::u16string SubFunctionText(const _RECORD_DATA& r, const LineContext& c) {
  if (!r.hasSub) return {};
  // A frequency sub reading takes the catalogue word looked up once in the context, not the
  // function's own name.
  if (SubIsFrequency(c.model, r.subFunction)) return c.frequency;
  const std::u16string_view shown = SubDisplayName(c.family, r.subFunction);
  if (!shown.empty()) return std::u16string(shown);
  std::u16string name = LongName(c.family, r.subFunction);
  if (r.peakOn) name += u" PEAK min";
  return name;
}

std::u16string MainUnitText(const _RECORD_DATA& r, const LineContext& c) {
  std::u16string unit = StoredUnit(r, c.model, false);
  // The table's words carry the language rule: in Japanese "Ω" and "℃"
  // stay, "ºF" (not in the Japanese code page) is spelt out in both.
  ReplaceAll(unit, u"Ω", c.ohm);
  if (IsTemperature(c.family, r.mainFunction)) {
    ReplaceAll(unit, u"℃", c.celsius);
    ReplaceAll(unit, u"ºF", c.fahrenheit);
  }
  return unit;
}

void WriteRecord(CsvLine& line, const _RECORD_DATA& r, std::size_t index, const LineContext& c) {
  std::u16string number;
  // Records are numbered from 1: index 0 is written as "1".
  AppendNumber(number, static_cast<long long>(index) + 1);
  line << number;

  const CDateTime time(r.timeDate, static_cast<CDateTime::Status>(r.timeStatus));
  if (c.relativeTime) {
    // Relative time leaves the date column empty and puts the offset from the first record in the
    // time column. A time with no calendar form leaves both columns empty, so the column count
    // stays the same either way.
    line << u"" << RelativeTimeText(time, c.firstRecordTime);
  } else if (const std::optional<CalendarTime> t = time.ToCalendar()) {
    line << ShortDateText(t->year, t->month, t->day) << ClockText(t->hour, t->minute, t->second);
  } else {
    line << u"" << u"";
  }

  line << MainFunctionText(r, c) << StoredValueText(r, c.model, false, c.mark) << MainUnitText(r, c);
  // OVER is written when the stored count is the over count or the main over flag bit is set.
  line << (r.mainCount == kOverCount || (r.flags & record_flag::kMainOver) ? u"OVER" : u"");
  line << SubFunctionText(r, c);
  if (r.hasSub) {
    line << StoredValueText(r, c.model, true, c.mark) << StoredUnit(r, c.model, true);
  } else {
    line << u"" << u"";
  }
  // Sub OVER follows the count even without a sub display.
  line << (r.subCount == kOverCount || (r.flags & record_flag::kSubOver) ? u"OVER" : u"");
  line << (r.flags != 0 ? u"REL" : u"") << (r.filterOn ? u"FILTER" : u"");
  // These fields appear only for models with slow status, matching the SLOW title in the header.
  // The setting field is added only for rows whose setting has a column.
  if (HasSlow(c.model)) {
    line << (r.slowOn ? u"SLOW" : u"");
    if (SettingHasColumn(c.family, r.mainFunction)) {
      line << SettingText(r.mainFunction, r.settingValue);
    }
  }
  line.End();
}

}  // namespace

CsvLosses WriteRecordingCsv(const RecordStore& store, const CsvIdentity& meter, const Settings& settings,
                            const std::function<void(std::string_view bytes)>& write) {
  // listSeparator 1 selects ';'; any other value selects ','.
  const char16_t separator = settings.listSeparator == 1 ? u';' : u',';
  const int model = meter.modelIndex;
  const Family family = FamilyOf(model);
  const bool relativeTime = settings.timeDisplayMode == 1;
  // The words are the catalogue's: the code page must hold their language.
  CsvEncoder encoder(CatalogueLanguage());
  CsvLine line(separator, encoder, write);

  line << kProgramTitle;
  line.End();
  line << kRule;
  line.End();
  line << UiWord(TextId::recordData);
  line.End();
  // The model line holds the label, the maker, the model name (empty when none is found) and "Ver
  // " followed by the firmware text.
  line << Labelled(TextId::model) << kMaker << AsciiToUtf16(ModelNameOr(model, {})) << u"Ver " + meter.firmwareVersion;
  line.End();
  line << u"S/N:" << meter.serialNumber;
  line.End();
  // items and itemWords are parallel arrays in the same order; each enabled item becomes one
  // labelled line.
  const std::pair<std::int32_t, const std::u16string*> items[] = {{settings.companyOn, &settings.companyText},
                                                                  {settings.titleOn, &settings.titleText},
                                                                  {settings.dateOn, &settings.dateText},
                                                                  {settings.operatorOn, &settings.operatorText}};
  const TextId itemWords[] = {TextId::company, TextId::title, TextId::date, TextId::operatorName};
  for (std::size_t i = 0; i < std::size(items); ++i) {
    if (!items[i].first) continue;
    line << Labelled(itemWords[i]) << *items[i].second;
    line.End();
  }
  if (settings.tempHumidOn) {
    // The temperature and humidity share one field. For example, "23" and "45" become "23", then
    // the celsius word, then "/45%rh".
    line << Labelled(TextId::tempHumid)
         << settings.temperatureText + UiWord(TextId::celsius) + u'/' + settings.humidityText + u"%rh";
    line.End();
  }
  line << Labelled(TextId::interval) << IntervalText(settings);
  line.End();
  line << Labelled(TextId::function) << LongName(family, store.maxMainFunction);
  line.End();
  line << Labelled(TextId::range) << store.recordRangeText;
  line.End();
  if (settings.memoOn) {
    line << Labelled(TextId::memo) << settings.memoText;
    line.End();
  }
  if (relativeTime) {
    line << Labelled(TextId::baseTime);
    if (const std::optional<CalendarTime> t = store.firstRecordTime.ToCalendar()) {
      line << ShortDateText(t->year, t->month, t->day) << ClockText(t->hour, t->minute, t->second);
    } else {
      line << u"" << u"";
    }
    line.End();
  }
  // An empty line separates the header block from the buffer count.
  line.End();
  std::u16string count;
  AppendNumber(count, store.recordCount());
  line << Labelled(TextId::buffer) << count;
  line.End();

  // The column titles must follow the field order that WriteRecord uses: No, date, time, the four
  // main fields, the four sub fields, REL, FILTER, then SLOW only where HasSlow holds.
  line << u"No";
  for (const TextId title : {TextId::csvColumnDate, TextId::csvColumnTime, TextId::csvMainFunction,
                             TextId::csvMainValue, TextId::csvMainUnit, TextId::csvMainOver, TextId::csvSubFunction,
                             TextId::csvSubValue, TextId::csvSubUnit, TextId::csvSubOver}) {
    line << UiWord(title);
  }
  line << u"REL" << u"FILTER";
  if (HasSlow(model)) line << u"SLOW";
  line << UiWord(TextId::csvSubInformation);
  line.End();

  // decimalSymbol 1 gives a ',' decimal mark and any other value gives '.'. The four words are
  // looked up once here instead of once per record.
  const LineContext context{model,
                            family,
                            settings.decimalSymbol == 1 ? u"," : u".",
                            relativeTime,
                            store.firstRecordTime,
                            UiWord(TextId::frequency),
                            UiWord(TextId::ohm),
                            UiWord(TextId::celsius),
                            UiWord(TextId::fahrenheit)};
  // Records are written in store order, and each is passed its index for numbering.
  for (std::size_t i = 0; i < store.Size(); ++i) WriteRecord(line, store.At(i), i, context);
  return encoder.Losses();
}

CsvLosses ExportRecordingCsv(const std::filesystem::path& file, const RecordStore& store, const CsvIdentity& meter,
                             const Settings& settings, ExistingFile existing) {
  // Lines are short; gathering them spares the disk a call per record.
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  CsvLosses losses;
  ReplaceFile(
      file,
      [&](CFile& output) {
        std::string chunk;
        chunk.reserve(kChunk + 1024);
        losses = WriteRecordingCsv(store, meter, settings, [&](std::string_view bytes) {
          chunk += bytes;
          // Once the gathered lines reach 64 KiB they are written and the chunk starts empty
          // again, so memory stays near one chunk.
          if (chunk.size() >= kChunk) {
            output.Write(chunk.data(), chunk.size());
            chunk.clear();
          }
        });
        // Whatever is left under 64 KiB after the last record is written here.
        if (!chunk.empty()) output.Write(chunk.data(), chunk.size());
      },
      existing);
  return losses;
}
