/*
 * Runs the memory download dialog: it fills the control texts, checks the destination folder and
 * file name, starts a download and reflects that download's messages in the bars and labels. OnOk
 * both starts a download and, once finished_ is set, re-enables inputs and ends the dialog with
 * true. busy_ blocks Cancel while a download runs, and abandoned_ makes later download messages be
 * swallowed. The writer-end and nothing-saved messages show a box and then call Finish, which
 * closes the dialog through OnOk. A file error leaves the dialog open with inputs enabled.
 */
#include "memory/memory_dialog.h"

#include <system_error>

#include "base/text_helpers.h"
#include "link/identification.h"
#include "text/ui_text.h"

namespace {

// Characters refused in a file name; the slashes and colon among them keep the name from reaching
// another folder or drive.
constexpr std::u16string_view kForbidden = u"\\/:,;*?\"<>|";
constexpr std::u16string_view kExtension = u".csv";

// For example, 3 of 40 gives "3 / 40".
std::u16string CountText(int fetched, int total) { return NumberText(fetched) + u" / " + NumberText(total); }

}  // namespace

bool HasForbiddenCharacter(std::u16string_view name) {
  return name.find_first_of(kForbidden) != std::u16string_view::npos;
}

std::u16string MemoryDownloadDialog::Text(TextId text) const { return std::u16string(Word(text, env_.language)); }

void MemoryDownloadDialog::OnInitDialog() {
  using namespace memory_control;
  Controls& controls = env_.controls;
  controls.SetText(kCaption, Text(TextId::readMemoryTitle));
  controls.SetText(kGroup, Text(TextId::saveDestination));
  controls.SetText(kFolderLabel, Text(TextId::folderNameLabel));
  controls.SetText(kFileNameLabel, Text(TextId::fileNameLabel));
  controls.SetText(kBrowse, Text(TextId::browse));
  controls.SetText(kOk, u"OK");
  controls.SetText(kCancel, Text(TextId::cancel));
  controls.SetText(kFolder, env_.settings.memFolder);
  controls.SetText(kFileName, env_.settings.memFileName);
  for (const int id : {kStatus, kCount, kRemainLabel, kRemain, kElapsedLabel, kElapsed}) controls.SetText(id, u"");
  for (const int id : {kProgress, kRingBar}) env_.window.SetPosition(id, 0);
  EnableInputs(true);
  // All four flags are cleared so a dialog opened again starts with no download state.
  busy_ = finished_ = abandoned_ = readerSucceeded_ = false;
  remaining_.clear();
  elapsed_.clear();
}

void MemoryDownloadDialog::EnableInputs(bool enabled) {
  using namespace memory_control;
  for (const int id : {kBrowse, kFileName, kOk, kCancel}) env_.controls.Enable(id, enabled);
}

void MemoryDownloadDialog::OnBrowse() {
  const std::u16string start = env_.controls.Text(memory_control::kFolder);
  // The folder is replaced only when the chooser returns one; cancelling the chooser keeps the old
  // text.
  if (const auto chosen = env_.window.ChooseFolder(Text(TextId::chooseFolder), start)) {
    env_.controls.SetText(memory_control::kFolder, *chosen);
  }
}

std::filesystem::path MemoryDownloadDialog::Destination(const std::u16string& folder, const std::u16string& name) {
  // For example, the name "data" in a folder gives folder/data.csv.
  return std::filesystem::path(folder) / std::filesystem::path(name + std::u16string(kExtension));
}

bool MemoryDownloadDialog::CheckDestination(const std::u16string& folder, const std::u16string& name) {
  // The checks stop at the first failure, with one error box; the file name gets focus only for
  // the name's own errors.
  if (folder.empty()) {
    env_.boxes.Show(Text(TextId::noDestinationFolder), MessageIcon::error);
    return false;
  }
  if (name.empty()) {
    env_.boxes.Show(Text(TextId::noFileName), MessageIcon::error);
    env_.controls.Focus(memory_control::kFileName);
    return false;
  }
  if (HasForbiddenCharacter(name)) {
    env_.boxes.Show(Text(TextId::forbiddenCharacter), MessageIcon::error);
    env_.controls.Focus(memory_control::kFileName);
    return false;
  }
  std::error_code error;
  // With the error_code overload, a failing existence check returns false instead of throwing, and
  // the save goes ahead as if no file were there.
  if (std::filesystem::exists(Destination(folder, name), error)) {
    // Answering No returns false, so OnOk starts nothing.
    return env_.boxes.Ask(Text(TextId::overwriteQuestion), MessageIcon::warning, MessageButtons::yesNo) ==
           MessageAnswer::yes;
  }
  return true;
}

void MemoryDownloadDialog::OnOk() {
  // After Finish, this branch closes the dialog instead of starting another download.
  if (finished_) {
    using namespace memory_control;
    for (const int id : {kBrowse, kFileName, kCancel}) env_.controls.Enable(id, true);
    env_.window.End(true);
    return;
  }
  const std::u16string folder = env_.controls.Text(memory_control::kFolder);
  const std::u16string name = env_.controls.Text(memory_control::kFileName);
  if (!CheckDestination(folder, name)) return;
  // The settings are updated before the start, so a later kFileError message quotes this name.
  env_.settings.memFolder = folder;
  env_.settings.memFileName = name;

  // A download that is still running is not restarted, though the new folder and name are already
  // stored.
  if (download_.Running()) return;
  EnableInputs(false);
  busy_ = true;
  readerSucceeded_ = false;
  times_.Restart();

  const MeterIdentity meter = CurrentIdentity();
  MemoryDownloadSetup setup;
  setup.file = Destination(folder, name);
  setup.meter = {meter.modelIndex, meter.serialNumber, meter.firmwareVersion};
  setup.format = MemoryCsvFormat::FromSettings(env_.settings, temperatureUnit_);
  // Any result other than started is reported as unsupported firmware, with the oldest supported
  // version filled in, and the inputs are given back.
  if (download_.Start(std::move(setup)) != MemoryDownload::StartResult::started) {
    env_.boxes.Show(Filled(Text(TextId::firmwareNotSupported), kOldestSupportedVersion), MessageIcon::information);
    busy_ = false;
    EnableInputs(true);
  }
}

bool MemoryDownloadDialog::OnCancel() {
  // Returning false while busy leaves the dialog open; otherwise the saved folder and name replace
  // any unsaved edits before it ends.
  if (busy_) return false;
  env_.controls.SetText(memory_control::kFolder, env_.settings.memFolder);
  env_.controls.SetText(memory_control::kFileName, env_.settings.memFileName);
  env_.window.End(false);
  return true;
}

void MemoryDownloadDialog::Abandon() {
  // The flag is set before Stop, so messages that are still queued are ignored.
  abandoned_ = true;
  download_.Stop();
}

void MemoryDownloadDialog::Finish() {
  busy_ = false;
  // Setting finished_ makes the OnOk call take its closing branch.
  finished_ = true;
  OnOk();
}

bool MemoryDownloadDialog::OnMessage(int n, std::intptr_t parameter) {
  using namespace memory_control;
  Controls& controls = env_.controls;
  MemoryDialogWindow& window = env_.window;
  // Messages outside kStart..kNothingSaved are not the download's and are left to other handlers.
  if (n < memory_message::kStart || n > memory_message::kNothingSaved) return false;
  // After Abandon, messages are still claimed as handled but change nothing.
  if (abandoned_) return true;
  switch (n) {
    case memory_message::kStart: {
      const int total = static_cast<int>(parameter);
      window.SetRange(kProgress, total);
      window.SetPosition(kProgress, 0);
      window.SetRange(kRingBar, MemoryRing::kSlots);
      window.SetPosition(kRingBar, 0);
      controls.SetText(kStatus, Text(TextId::readingData));
      controls.SetText(kCount, CountText(0, total));
      controls.SetText(kRemainLabel, Text(TextId::remainLabel));
      controls.SetText(kElapsedLabel, Text(TextId::elapsedLabel));
      break;
    }
    case memory_message::kProgress: {
      const int fetched = static_cast<int>(parameter);
      // The total comes from the download, because kProgress carries only the fetched count.
      const int total = download_.Total();
      window.SetPosition(kProgress, fetched);
      controls.SetText(kCount, CountText(fetched, total));
      times_.Update(fetched, total, download_.SecondsSinceReaderStart(), download_.SecondsSinceStart(), env_.language,
                    remaining_, elapsed_);
      controls.SetText(kRemain, remaining_);
      controls.SetText(kElapsed, elapsed_);
      break;
    }
    case memory_message::kRingFill:
      window.SetPosition(kRingBar, static_cast<int>(parameter));
      break;
    case memory_message::kReaderEnd:
      // The reader's parameter 1 means success; it is kept for the decision made at the writer's
      // end.
      readerSucceeded_ = parameter == 1;
      break;
    case memory_message::kWriterEnd: {
      const MemoryOutcome outcome = download_.Outcome();
      std::u16string text;
      MessageIcon icon = MessageIcon::error;
      // A write error wins; "completed" needs both a complete outcome and a reader that succeeded;
      // anything else is a read error.
      if (outcome == MemoryOutcome::writeError) {
        text = download_.WriteErrorText(env_.language);
      } else if (outcome == MemoryOutcome::complete && readerSucceeded_) {
        text = Text(TextId::readingCompleted);
        icon = MessageIcon::information;
      } else {
        text = Text(TextId::readError);
      }
      controls.SetText(kStatus, text);
      // The two threads' fill reports may arrive out of turn; the ring is empty now.
      window.SetPosition(kRingBar, 0);
      controls.Enable(kOk, true);
      env_.boxes.Show(text, icon);
      Finish();
      break;
    }
    case memory_message::kFileError:
      // Only busy_ is cleared here, without Finish, so the user can pick another name and press OK
      // again.
      busy_ = false;
      env_.boxes.Show(Filled(Text(TextId::cannotOpen), env_.settings.memFileName + std::u16string(kExtension)),
                      MessageIcon::error);
      EnableInputs(true);
      break;
    case memory_message::kNothingSaved:
      env_.boxes.Show(Text(TextId::nothingSaved), MessageIcon::information);
      for (const int id : {kBrowse, kFileName, kOk}) controls.Enable(id, true);
      // The box is shown first, then Finish closes the dialog with true.
      Finish();
      break;
  }
  return true;
}
