/*
 * Builds the dialog that downloads the meter's memory: the constructor creates each widget and
 * registers it in controls_ under a memory_control id, and MemoryDownloadDialog then reads and
 * writes the controls only by those ids. The nested Window adapts the dialog to MemoryDialogWindow
 * for progress bars, folder choice and ending the dialog. The services' onMessage hook passes the
 * download's messages to the logic. Cancel, Esc and the close button all go through reject to the
 * logic. The destructor keeps serving events until the download reports it has stopped.
 */
#include "shell/qt/memory_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "shell/qt/qt_text.h"

class CDlgMemData::Window : public MemoryDialogWindow {
 public:
  // Holds a reference, not ownership. The dialog owns this adapter through window_.
  explicit Window(CDlgMemData& dialog) : dialog_(dialog) {}

  void SetRange(int id, int maximum) override {
    // Any id that is not a progress bar is ignored.
    if (auto* bar = qobject_cast<QProgressBar*>(dialog_.Control(id))) bar->setRange(0, maximum);
  }
  void SetPosition(int id, int position) override {
    if (auto* bar = qobject_cast<QProgressBar*>(dialog_.Control(id))) bar->setValue(position);
  }
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override {
    std::optional<QString> chosen;
    // The chooseFolder hook, when set, replaces the folder dialog entirely.
    if (dialog_.chooseFolder) {
      chosen = dialog_.chooseFolder(Q(title), Q(start));
    } else {
      const QString folder = QFileDialog::getExistingDirectory(&dialog_, Q(title), Q(start), QFileDialog::ShowDirsOnly);
      // An empty result from QFileDialog means the user cancelled, and becomes nullopt.
      if (!folder.isEmpty()) chosen = folder;
    }
    if (!chosen) return std::nullopt;
    return chosen->toStdU16String();
  }
  // done() ends the dialog directly, bypassing the reject override.
  void End(bool accepted) override { dialog_.done(accepted ? QDialog::Accepted : QDialog::Rejected); }

 private:
  CDlgMemData& dialog_;
};

// The members are built in their declared order (controls_, window_, services_, logic_), so logic_
// receives references to objects that already exist.
CDlgMemData::CDlgMemData(QWidget* parent, Settings& settings, Language language)
    : QDialog(parent),
      window_(std::make_unique<Window>(*this)),
      services_(this),
      logic_({controls_, *window_, services_, services_, settings, language}) {
  using namespace memory_control;
  // The dialog itself is registered under kCaption, so QtControls::SetText on that id sets the
  // window title.
  controls_.Register(kCaption, this);
  auto add = [this](int id, QWidget* widget) {
    controls_.Register(id, widget);
    return widget;
  };
  auto* group = static_cast<QGroupBox*>(add(kGroup, new QGroupBox(this)));
  auto* folder = static_cast<QLineEdit*>(add(kFolder, new QLineEdit(group)));
  folder->setReadOnly(true);
  auto* browse = static_cast<QPushButton*>(add(kBrowse, new QPushButton(group)));
  // With auto-default off, Enter in the name box triggers OK rather than Browse.
  browse->setAutoDefault(false);
  auto* name = static_cast<QLineEdit*>(add(kFileName, new QLineEdit(group)));
  name->setAlignment(Qt::AlignRight);
  auto* destination = new QGridLayout(group);
  destination->addWidget(add(kFolderLabel, new QLabel(group)), 0, 0);
  destination->addWidget(folder, 0, 1);
  destination->addWidget(browse, 0, 2);
  destination->addWidget(add(kFileNameLabel, new QLabel(group)), 1, 0);
  destination->addWidget(name, 1, 1);
  // The extension is a fixed caption beside the name box and is not registered.
  destination->addWidget(new QLabel(QStringLiteral(".csv"), group), 1, 2);
  destination->setColumnStretch(1, 1);

  auto* progress = static_cast<QProgressBar*>(add(kProgress, new QProgressBar(this)));
  progress->setTextVisible(false);
  auto* ring = static_cast<QProgressBar*>(add(kRingBar, new QProgressBar(this)));
  ring->setTextVisible(false);
  ring->setMaximumHeight(8);
  auto* count = static_cast<QLabel*>(add(kCount, new QLabel(this)));
  count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* times = new QHBoxLayout;
  for (const int id : {kRemainLabel, kRemain, kElapsedLabel, kElapsed}) times->addWidget(add(id, new QLabel(this)));
  times->addStretch(1);
  times->addWidget(count);

  auto* ok = static_cast<QPushButton*>(add(kOk, new QPushButton(this)));
  ok->setDefault(true);
  auto* cancel = static_cast<QPushButton*>(add(kCancel, new QPushButton(this)));
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(add(kStatus, new QLabel(this)));
  layout->addWidget(progress);
  layout->addLayout(times);
  layout->addWidget(ring);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  services_.boxTitle = [] { return QStringLiteral("Quorvia for RV7300s"); };
  // The message number and its parameter pass straight to the logic.
  services_.onMessage = [this](int n, std::intptr_t parameter) { logic_.OnMessage(n, parameter); };
  connect(browse, &QPushButton::clicked, this, [this] { logic_.OnBrowse(); });
  connect(ok, &QPushButton::clicked, this, [this] { logic_.OnOk(); });
  // Cancel goes through the reject override, so the logic decides whether the dialog may close.
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Called last, once every control is registered and every hook is set.
  logic_.OnInitDialog();
}

CDlgMemData::~CDlgMemData() {
  // A thread may be waiting for its report to be handled here: serve the
  // reports (now ignored) until both threads have gone.
  logic_.Abandon();
  // Each pass handles pending events for up to 10 ms, then sleeps 1 ms, until Running() reports
  // false.
  while (logic_.Download().Running()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

QWidget* CDlgMemData::Control(int id) const { return controls_.Widget(id); }

// QDialog::reject is not called here. Closing happens only when the logic calls End.
void CDlgMemData::reject() { logic_.OnCancel(); }
