// The main window as the live monitor sees it, recording what the monitor
// asks of the recording engine and the dialogs.
#pragma once

#include <atomic>
#include <string>

#include "link/identification.h"
#include "live/headless_shell.h"

class FakeWindow : public HeadlessShell {
 public:
  FakeWindow() : HeadlessShell([] { return ScanForMeter() == 0; }) {}

  bool IsRecording() const override { return recording; }
  void StopRecording() override {
    ++recordingStops;
    recording = false;
  }
  void EndRecordingAtDisconnect() override {
    recording = false;
    ++recordingEndsAtDisconnect;
  }
  void SuspendRecording() override { ++suspensions; }
  void ResumeRecording() override { ++resumptions; }
  void EndWaitingRecording(std::u16string_view why) override {
    recording = false;
    endedBecause = why;
  }
  void MeterSettingsAvailable(bool available) override { meterSettings = available; }
  void RunMemoryDownload() override { ++memoryDownloads; }

  std::atomic<bool> recording{false};
  std::atomic<int> recordingStops{0};
  std::atomic<bool> meterSettings{false};
  std::atomic<int> memoryDownloads{0};
  std::atomic<int> recordingEndsAtDisconnect{0};
  int suspensions = 0, resumptions = 0;  // on the window's thread
  std::u16string endedBecause;
};
