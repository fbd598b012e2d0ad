/*
 * Builds the record list page and the record information page out of Qt widgets, registers each
 * widget under its control id in the page's own QtControls, and keeps the list's rows in a table
 * model. QtRecordRows takes row texts through the RecordRows interface and tells the attached
 * QTableView about each change with the matching begin/end insert, remove or reset calls. After an
 * add or a replace, it selects the newest row and scrolls to it. Bind wires the paging buttons to
 * a RecordListPage, and Relabel rewrites the captions and column titles for a language. AskClear
 * runs a modal three-button dialog and returns the user's choice.
 */
#include "shell/qt/record_pages.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "recording/record_controls.h"
#include "shell/qt/fonts.h"
#include "shell/qt/qt_text.h"
#include "text/ui_text.h"

namespace {

using namespace record_control;

QString WordQ(TextId text, Language language) { return Q(Word(text, language)); }

}  // namespace

// headerData reads titles_, so the view has to be told that sections 0 to 2 changed, or it keeps
// painting the old titles.
void QtRecordRows::SetTitles(std::array<QString, 3> titles) {
  titles_ = std::move(titles);
  emit headerDataChanged(Qt::Horizontal, 0, 2);
}

void QtRecordRows::Add(const RowTexts& row) {
  // Count() is taken before the push, so it is the index of the new last row: with 5 rows, row 5
  // is announced and then appended. The begin/end pair must bracket the push_back so the view
  // never sees a count that disagrees with rows_.
  const int at = Count();
  beginInsertRows({}, at, at);
  rows_.push_back({Q(row[0]), Q(row[1]), Q(row[2])});
  endInsertRows();
  SelectLast();
}

void QtRecordRows::Replace(std::vector<RowTexts> rows) {
  // One reset replaces a whole page in a single notification instead of one insert per row;
  // reserve keeps the vector from regrowing while the page is copied in.
  beginResetModel();
  rows_.clear();
  rows_.reserve(rows.size());
  for (const RowTexts& row : rows) rows_.push_back({Q(row[0]), Q(row[1]), Q(row[2])});
  endResetModel();
  SelectLast();
}

void QtRecordRows::DeleteAll() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void QtRecordRows::DeleteLast() {
  // Without this guard, an empty list would give at = -1 and announce the removal of a row that
  // does not exist.
  if (rows_.empty()) return;
  const int at = Count() - 1;
  beginRemoveRows({}, at, at);
  rows_.pop_back();
  endRemoveRows();
}

// The newest row is the one selected and in view.
void QtRecordRows::SelectLast() {
  // view_ stays null until SetView is called, and an empty model has no last index to select.
  if (!view_ || rows_.empty()) return;
  const QModelIndex last = index(Count() - 1, 0);
  view_->setCurrentIndex(last);
  view_->scrollTo(last);
}

QVariant QtRecordRows::data(const QModelIndex& at, int role) const {
  if (!at.isValid() || at.row() >= Count()) return {};
  if (role == Qt::DisplayRole) return rows_[at.row()][at.column()];
  // Every cell, in all three columns, is drawn centred.
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

QVariant QtRecordRows::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the three column titles are served; the vertical header is hidden, so it asks for nothing
  // that is needed.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 2) return {};
  return titles_[section];
}

CPpgRecord::CPpgRecord(QWidget* parent) : QWidget(parent) {
  setObjectName("CPpgRecord");
  setAutoFillBackground(true);
  // The model gets this page as its parent, and the view gets a pointer back through SetView so
  // that SelectLast can move the selection.
  rows_ = new QtRecordRows(this);
  list_ = new QTableView(this);
  list_->setModel(rows_);
  rows_->SetView(list_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  // A little smaller than the dialog's font: the time column has 35 % of the width.
  QFont rowFont = font();
  // For example, a 14 px font becomes 11 px. If the font is sized in points, pixelSize() is -1 and
  // the floor of 9 applies.
  rowFont.setPixelSize(std::max(9, rowFont.pixelSize() - 3));
  list_->setFont(rowFont);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(rowFont).height() + 2);
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);  // rows of one height: no measuring on rebuild
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  controls_.Register(kList, list_);
  // The page watches the list's resizes so that eventFilter can share out the column widths again.
  list_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  layout->addWidget(list_, 1);

  auto* paging = new QHBoxLayout;
  // The buttons are created without captions; Relabel fills them in by id.
  auto button = [&](int id) {
    auto* b = new QPushButton(this);
    controls_.Register(id, b);
    return b;
  };
  paging->addWidget(button(kPrevious));
  paging->addWidget(button(kNext));
  auto* label = new QLineEdit(this);
  label->setReadOnly(true);
  label->setAlignment(Qt::AlignCenter);
  // Read-only, this field holds "current/total" and is sized for up to four digits on each side,
  // plus a margin.
  label->setFixedWidth(fontMetrics().horizontalAdvance("0000/0000") + 10);
  controls_.Register(kPageLabel, label);
  paging->addWidget(label);
  paging->addStretch();
  auto* number = new QLineEdit(this);
  number->setFixedWidth(fontMetrics().horizontalAdvance("00000") + 10);
  // The jump target is typed here and read back by id in Bind's kJump handler.
  controls_.Register(kPageNumber, number);
  paging->addWidget(number);
  paging->addWidget(button(kJump));
  layout->addLayout(paging);

  auto* statistics = new QGridLayout;
  statistics->setVerticalSpacing(1);
  const int groups[] = {kMainGroup, kSubGroup};
  const int lines[2][2] = {{kMainMax, kMainMin}, {kSubMax, kSubMin}};
  // Each group's caption spans two rows in column 0, with MAX and MIN in column 1 and a framed
  // value in column 2. For example, g = 1 and i = 1 put the sub group's MIN value in row 3.
  for (int g = 0; g < 2; ++g) {
    auto* group = new QLabel(this);
    controls_.Register(groups[g], group);
    statistics->addWidget(group, g * 2, 0, 2, 1, Qt::AlignVCenter);
    for (int i = 0; i < 2; ++i) {
      statistics->addWidget(new QLabel(i == 0 ? QStringLiteral("MAX") : QStringLiteral("MIN"), this), g * 2 + i, 1);
      auto* line = new QLabel(this);
      line->setFrameShape(QFrame::StyledPanel);
      controls_.Register(lines[g][i], line);
      statistics->addWidget(line, g * 2 + i, 2);
    }
  }
  statistics->setColumnStretch(2, 1);
  layout->addLayout(statistics);
  controls_.SetText(kPageLabel, u"1/1");
}

void CPpgRecord::Bind(RecordListPage& page) {
  // The static_cast relies on these ids having been registered as QPushButtons in the constructor.
  // Because page is captured by reference, it must outlive these connections.
  auto clicked = [this](int id) { return static_cast<QPushButton*>(controls_.Widget(id)); };
  connect(clicked(kPrevious), &QPushButton::clicked, this, [&page] { page.OnPrevious(); });
  connect(clicked(kNext), &QPushButton::clicked, this, [&page] { page.OnNext(); });
  connect(clicked(kJump), &QPushButton::clicked, this, [this, &page] {
    // When OnJump rejects the typed text, the message comes in language_, the language of the last
    // Relabel call, which is Japanese until Relabel runs.
    if (!page.OnJump(controls_.Text(kPageNumber))) {
      QMessageBox::information(this, QStringLiteral("Quorvia for RV7300s"),
                               Q(Word(TextId::pageNumberNotInteger, language_)));
    }
  });
}

void CPpgRecord::Relabel(Language language) {
  // The language is stored for the message in Bind. The MAX and MIN labels are not in the list
  // below and keep their fixed text.
  language_ = language;
  rows_->SetTitles(
      {WordQ(TextId::recordTime, language), WordQ(TextId::mainDisplay, language), WordQ(TextId::subDisplay, language)});
  const std::pair<int, TextId> texts[] = {{kPrevious, TextId::previousPage},
                                          {kNext, TextId::nextPage},
                                          {kJump, TextId::jumpToPage},
                                          {kMainGroup, TextId::mainDisplay},
                                          {kSubGroup, TextId::subDisplay}};
  for (const auto& [id, text] : texts) controls_.SetText(id, Word(text, language));
}

// Column 0 takes 35 % of the list's width less room for a scroll bar, the
// others share the rest.
bool CPpgRecord::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::Resize) {
    // Twenty pixels are kept back for a scroll bar. For example, a 520 px list gives width 500, a
    // first column of 175 and 162 for each of the others; integer division loses one pixel.
    const int width = list_->width() - 20;
    const int first = static_cast<int>(width * 0.35);
    list_->setColumnWidth(0, first);
    list_->setColumnWidth(1, (width - first) / 2);
    list_->setColumnWidth(2, (width - first) / 2);
  }
  // Returning the base result lets the resize go on as usual.
  return QWidget::eventFilter(watched, event);
}

CPpgRecInfo::CPpgRecInfo(QWidget* parent) : QWidget(parent) {
  setObjectName("CPpgRecInfo");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Label and field ids, in two columns.
  const std::pair<int, int> fields[] = {
      {kCompanyLabel, kCompany},   {kModelLabel, kModel},        {0, kSerial},
      {kFunctionLabel, kFunction}, {kRangeLabel, kRange},        {kMemoLabel, kMemo},
      {kDateLabel, kDate},         {kOperatorLabel, kOperator},  {kTempHumidLabel, kTempHumid},
      {kIntervalLabel, kInterval}, {kDataCountLabel, kDataCount}};
  const int rows = 6;
  // Six rows to a column pair: i / 6 picks columns 0–1 for entries 0–5 and columns 2–3 for entries
  // 6–10. For example, i = 7 (the operator pair) lands in row 1, column 2.
  for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
    const auto [labelId, fieldId] = fields[i];
    // The serial entry has label id 0, so its label gets the fixed text "S/N" and is never
    // registered or relabelled.
    auto* label = new QLabel(labelId ? QString() : QStringLiteral("S/N"), this);
    if (labelId) controls_.Register(labelId, label);
    auto* field = new QLabel(this);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMinimumWidth(10);
    // With the Ignored horizontal policy and a 10 px minimum, a long field text cannot widen the
    // page.
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    controls_.Register(fieldId, field);
    const int column = (i / rows) * 2;
    grid->addWidget(label, i % rows, column);
    grid->addWidget(field, i % rows, column + 1);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

void CPpgRecInfo::Relabel(Language language) {
  const std::pair<int, TextId> texts[] = {{kCompanyLabel, TextId::company},     {kModelLabel, TextId::model},
                                          {kFunctionLabel, TextId::function},   {kRangeLabel, TextId::range},
                                          {kDateLabel, TextId::date},           {kOperatorLabel, TextId::operatorName},
                                          {kTempHumidLabel, TextId::tempHumid}, {kIntervalLabel, TextId::interval},
                                          {kDataCountLabel, TextId::buffer},    {kMemoLabel, TextId::memo}};
  for (const auto& [id, text] : texts) controls_.SetText(id, Word(text, language));
}

// choice starts as cancel, so the cancel button, Esc and the close box, all of which reject,
// return cancel. The two lambdas capture choice and dialog by reference, which is sound because
// exec() blocks until the dialog has closed.
ClearChoice AskClear(QWidget* parent, Language language) {
  QDialog dialog(parent);
  dialog.setWindowTitle(WordQ(TextId::clearTitle, language));
  dialog.setMinimumWidth(WidthForTitle(dialog));
  auto* layout = new QVBoxLayout(&dialog);
  auto* all = new QPushButton(WordQ(TextId::clearAll, language), &dialog);
  auto* newest = new QPushButton(WordQ(TextId::clearNewest, language), &dialog);
  // As the default button, newest is the one Enter picks.
  newest->setDefault(true);
  // A way out that clears nothing, besides the title bar's close box.
  auto* cancel = new QPushButton(WordQ(TextId::cancel, language), &dialog);
  layout->addWidget(all);
  layout->addWidget(newest);
  layout->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  ClearChoice choice = ClearChoice::cancel;
  QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
    choice = ClearChoice::all;
    dialog.accept();
  });
  QObject::connect(newest, &QPushButton::clicked, &dialog, [&] {
    choice = ClearChoice::newest;
    dialog.accept();
  });
  dialog.exec();
  return choice;
}
