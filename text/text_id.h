// Names of the interface texts: one per entry of the table in ui_text.cpp,
// in its order, so that code says which text it shows instead of its number.
// The design's numbered texts come first and keep their numbers; the
// program's own follow.
#pragma once

enum class TextId : int {
  // The menus.
  fileMenu,
  openMenu,
  saveMenu,
  saveAsMenu,
  saveCsvMenu,
  exitMenu,
  settingMenu,
  optionMenu,
  readMemoryMenu,
  pasteToExcelMenu,
  languageMenu,
  helpMenu,
  pdfManualMenu,
  aboutMenu,

  // The monitor panel.
  realTimeMonitor,
  mainLabel,
  subLabel,
  modeLabel,
  rangeLabel,
  monitorButton,
  stopMonitorButton,
  peakButton,
  clearButton,
  filterButton,
  configuration,   // the diagram's frame while connected
  uutUnconnected,  // ... and while not
  statusGroup,
  modelLabel,
  firmwareVersionLabel,
  portLabel,
  timeLabel,

  // The tabs.
  recordTab,
  graphTab,

  // The record information items (record information page, CSV header).
  company,
  title,
  model,
  function,
  range,
  date,
  operatorName,
  tempHumid,
  interval,
  buffer,  // the number of records
  memo,
  baseTime,

  // The record list and graph pages.
  recordTime,
  mainDisplay,
  subDisplay,
  mainAndSubDisplay,
  previousPage,
  nextPage,
  jumpToPage,

  // Short function names (record list).
  continuityShort,
  resistanceShort,
  capacitanceShort,
  frequencyShort,

  // The record panel and the clear dialog.
  startTimeLabel,
  stopTimeLabel,
  startButton,
  stopButton,
  manualButton,
  copyGraphButton,
  saveButton,
  clearRecordsButton,  // the record panel's Clear; the dialog repeats its text
  clearTitle,
  clearAll,
  clearNewest,

  // The settings dialog.
  settingTitle,
  communicationPage,
  meterPage,
  recordPage,
  savePage,
  automaticConnection,
  meterChoice,
  comPortLabel,
  baudRateLabel,
  continuityThresholdLabel,
  diodeThresholdLabel,
  dbmImpedanceLabel,
  filterPassbandLabel,
  timeInterval,
  normalInterval,
  fastInterval,
  secondUnit,  // "s" of the fast intervals
  totalGroup,
  bufferSizeLabel,
  recordTimeLabel,
  timeDisplayModeLabel,
  realTimeClock,
  relativeTime,
  companyOn,
  titleOn,
  operatorOn,
  dateOn,
  dateAuto,
  dateText,
  tempHumidOn,
  memoOn,
  csvSaveSetting,
  decimalSymbol,
  listSeparator,
  periodChoice,
  commaChoice,
  semicolonChoice,

  // Help and start-up.
  manualFileSuffix,  // "_Eng.pdf": the manual of the language
  aboutTitle,
  checkingUsb,

  // The memory download.
  readMemoryTitle,
  saveDestination,
  folderNameLabel,
  fileNameLabel,
  browse,
  remainLabel,
  elapsedLabel,
  minuteSuffix,
  secondSuffix,  // " sec" of the download times and take-in intervals
  chooseFolder,
  cancel,

  // The spreadsheet window.
  pasteToExcelTitle,
  excelOpen,
  byReturnKey,
  byTimeInterval,
  useRecordSetting,
  intervalShort,
  takeInStart,
  takeInStop,
  close,
  openExcelTitle,
  newOrRunningFile,
  chosenFile,  // "Edit File": open a chosen spreadsheet
  excelFileFilter,

  // Function names in the interface language.
  clamp,
  continuity,
  diode,
  resistance,
  temperature,
  capacitance,
  voltageDetect,
  frequency,

  // Units and setting words.
  ohm,
  celsius,
  fahrenheit,
  threshold,
  standardImpedance,

  // CSV captions and column titles.
  memoryData,
  recordData,
  csvColumnDate,
  csvColumnTime,
  csvMainFunction,
  csvMainValue,
  csvMainUnit,
  csvMainOver,
  csvSubFunction,
  csvSubValue,
  csvSubUnit,
  csvSubOver,
  csvSubInformation,

  // File filters.
  vdmmFileFilter,
  csvFileFilter,

  // Messages.
  communicationError,
  intervalTooShort,
  recordTimeTooShort,
  noDestinationFolder,
  noFileName,
  forbiddenCharacter,
  overwriteQuestion,
  readingData,
  cannotOpen,
  readingCompleted,
  readError,
  nothingSaved,
  excelNotFound,
  excelMonitorStopped,  // the same text as monitorStopped
  excelWriteError,
  excelClosed,
  notRecordingFile,  // "Incorrect file format."
  incompatibleFormat,
  saveDataQuestion,
  stopRecordBeforeExit,
  exitQuestion,
  systemError,
  firmwareNotSupported,
  monitorStopped,
  noPdfReader,
  serialMismatch,
  cannotSend,
  noResponse,
  invalidAdResponse,
  bufferOver,

  // The program's own texts.  "%1", "%2"...: filled in by WordWith.
  // Files.
  isFolder,           // %1: a path
  notRegularFile,     // %1: a path
  othersLink,         // %1: a path
  noMemoryToRead,     // %1: a path
  csvUnwritable,      // %1: the code page, %2: the texts, one a line
  csvUnwritableMore,  // after the texts, when there were more than are listed
  journalRecover,     // %1: the number of records, %2: when the last was taken
  journalKeptAside,   // %1: the file the journal was kept in
  journalDropped,     // %1: the number of records lost to damage
  // The meter's port.
  portDenied,           // %1: the device, %2: its port number
  portBusyBy,           // %1: the device, %2: its port number, %3: the program holding it
  portBusy,             // %1: the device, %2: its port number
  clearUnsavedRecords,  // %1: the number of records
  // A recording across a lost connection.
  continueAfterReconnection,  // the record page's check box
  meterSilentWaiting,         // the run waits for the meter
  meterSilent,                // why a run ended
  recordingGoesOn,            // after a reconnection
  recordingEnded,             // %1: why
  anotherMeter,               // %1: the model, %2: its serial number
  functionNow,                // %1: the function
  rangeNow,                   // %1: the range
  modeNowOn,                  // %1: the mode (PEAK, REL, FILTER, SLOW)
  modeNowOff,                 // %1: the mode
  settingNow,                 // %1: the setting the records carry
  configurationUnread,
  fileExists,         // %1: a path
  journalUnwritable,  // %1: why (a file error's message), %2: the number of records the journal holds
  // File and archive errors; %1: the path as shown in messages.
  fileError,
  fileNotFound,
  fileAccessDenied,
  diskFull,
  hardwareError,
  archiveError,
  writeWhileReading,
  readPastEnd,
  readWhileWriting,
  unnamedFile,  // the path of a file without a name
  // The checks of typed numbers and texts.
  enterInteger,
  enterIntegerBetween,    // %1: the lowest, %2: the highest
  enterNoMoreCharacters,  // %1: the limit
  pageNumberNotInteger,   // the record list's page number
  // The language menu: each language in its own words, whatever the interface's.
  japaneseChoice,
  englishChoice,
};
