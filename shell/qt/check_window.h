// CDlgUsbCheck: the small window shown while the ports are scanned for a
// meter when automatic connection is off.
#pragma once

#include <QDialog>

#include "text/language.h"

class CDlgUsbCheck : public QDialog {
 public:
  CDlgUsbCheck(QWidget* parent, Language language);
  bool Found() const { return found_; }

 private:
  Language language_;
  bool found_ = false;
};
