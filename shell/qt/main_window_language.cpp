// The main window in the interface language: the menus, the panel's
// captions, the pages and the spreadsheet window, and the switch between
// the two languages.
#include <QTabBar>

#include "catalogue/catalogue.h"
#include "catalogue/model_traits.h"
#include "recording/record_controls.h"
#include "shell/qt/excel_dialog.h"
#include "shell/qt/graph_page.h"
#include "shell/qt/main_window.h"
#include "shell/qt/panel_controls.h"
#include "shell/qt/qt_text.h"
#include "shell/qt/record_pages.h"
#include "text/text_id.h"
#include "text/ui_text.h"

using namespace panel_control;

// The language is read back from the settings, so a caller must store the new language there
// first, as SwitchLanguage does. Menus take QString through the word helper, while the panel's
// controls take the UTF-16 text by id through controls_.
void CQM8000Dlg::ApplyLanguage() {
  const Language language = LanguageOf(settings_);
  SetCatalogueLanguage(language);
  auto word = [language](TextId text) { return Q(Word(text, language)); };
  fileMenu_->setTitle(word(TextId::fileMenu));
  settingsAction_->setText(word(TextId::settingMenu));
  optionMenu_->setTitle(word(TextId::optionMenu));
  languageMenu_->setTitle(word(TextId::languageMenu));
  helpMenu_->setTitle(word(TextId::helpMenu));
  openAction_->setText(word(TextId::openMenu));
  saveAction_->setText(word(TextId::saveMenu));
  saveAsAction_->setText(word(TextId::saveAsMenu));
  csvAction_->setText(word(TextId::saveCsvMenu));
  exitAction_->setText(word(TextId::exitMenu));
  memoryAction_->setText(word(TextId::readMemoryMenu));
  spreadsheetAction_->setText(word(TextId::pasteToExcelMenu));
  manualAction_->setText(word(TextId::pdfManualMenu));
  aboutAction_->setText(word(TextId::aboutMenu));
  japanese_->setChecked(language == Language::japanese);
  english_->setChecked(language == Language::english);
  // With the current choice disabled, only the other language's action can fire SwitchLanguage.
  japanese_->setEnabled(language != Language::japanese);  // the current language can never be chosen again
  english_->setEnabled(language != Language::english);
  // Each pair is a panel control id and its text. SetText finds no widget for an id that was never
  // registered, and passes it by without a change.
  const std::pair<int, TextId> texts[] = {{kMonitorGroup, TextId::realTimeMonitor},
                                          {control::kMainLabel, TextId::mainLabel},
                                          {control::kSubLabel, TextId::subLabel},
                                          {kModeLabel, TextId::modeLabel},
                                          {kRangeLabel, TextId::rangeLabel},
                                          {control::kPeakButton, TextId::peakButton},
                                          {control::kClearButton, TextId::clearButton},
                                          {control::kFilterButton, TextId::filterButton},
                                          {kStatusGroup, TextId::statusGroup},
                                          {kModelLabel, TextId::modelLabel},
                                          {kVersionLabel, TextId::firmwareVersionLabel},
                                          {kPortLabel, TextId::portLabel},
                                          {kTimeLabel, TextId::timeLabel}};
  for (const auto& [id, text] : texts) controls_.SetText(id, Word(text, language));
  // While a meter is connected, the button reads as the stop caption, because the same button
  // stops the monitor.
  const TextId monitorButton = controller_->Connected() ? TextId::stopMonitorButton : TextId::monitorButton;
  controls_.SetText(control::kMonitorButton, Word(monitorButton, language));
  // The mode list names the functions: the next cycle fills it again.
  if (controller_->Connected()) lists_.relabel = true;
  // The cast relies on BuildPanel having registered a QTabBar under kTabs. Tab 0 is the record
  // list and tab 1 the graph, the order ShowRecordTab also uses.
  auto* tabs = static_cast<QTabBar*>(controls_.Widget(kTabs));
  tabs->setTabText(0, word(TextId::recordTab));
  tabs->setTabText(1, word(TextId::graphTab));
  infoPage_->Relabel(language);
  listPage_->Relabel(language);
  graphPage_->Relabel(language);
  using namespace record_control;
  const std::pair<int, TextId> panel[] = {{kStartLabel, TextId::startTimeLabel}, {kStopLabel, TextId::stopTimeLabel},
                                          {kStart, TextId::startButton},         {kStop, TextId::stopButton},
                                          {kManual, TextId::manualButton},       {kGraphCopy, TextId::copyGraphButton},
                                          {kSave, TextId::saveButton},           {kClear, TextId::clearRecordsButton}};
  for (const auto& [id, text] : panel) controls_.SetText(id, Word(text, language));
  // The function caption names the recording's model and function, so it is written only when
  // records exist.
  if (store_.recordCount() > 0) {
    infoPage_->PageControls().SetText(kFunction, FunctionName(store_.recordModel, store_.recordFunction));
  }
  // Showing the current page again rebuilds its rows, and with them the statistics lines, in the
  // new language.
  list_->ShowPage(list_->paging.currentPage);
  list_->RefreshStatisticsLines();
  if (excel_) excel_->Relabel(language);
  // RefreshMonitorPanel sets the diagram picture only when the picture's path changes. An empty
  // shownDiagram_ makes the next tick set it even if the path stayed the same.
  shownDiagram_.clear();  // drawn again on the next tick
}

void CQM8000Dlg::SwitchLanguage(Language language) {
  // Choosing the language already in force writes nothing and relabels nothing.
  if (language == LanguageOf(settings_)) return;
  // Order matters: the setting first, since ApplyLanguage reads it, then the relabel, then the
  // write to disk.
  SetLanguage(settings_, language);
  ApplyLanguage();
  WriteSettings();
  // Every control and page repaints in the new language.
  update();
  for (QWidget* child : findChildren<QWidget*>()) child->update();
  raise();
  activateWindow();
}
