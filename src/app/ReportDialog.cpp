#include "ReportDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Text.h"

namespace {

QLineEdit* HeadField(QWidget* parent, const char* name, const std::string& text) {
  auto* field = new QLineEdit(ToQString(text), parent);
  field->setObjectName(QString::fromLatin1(name));
  field->setMaxLength(static_cast<int>(torival::LargestReportField));
  field->setMinimumWidth(320);
  return field;
}

std::string Typed(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

}  // namespace

ReportDialog::ReportDialog(QWidget* parent, const torival::ReportHead& head) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportDialog"));
  setWindowTitle(ToQString(torival::TextOf("report.title")));
  Name = HeadField(this, "ReportNameEdit", head.Name);
  Group = HeadField(this, "ReportGroupEdit", head.Group);
  Task = HeadField(this, "ReportTaskEdit", head.Task);
  auto* form = new QFormLayout;
  form->addRow(ToQString(torival::TextOf("report.nameField")), Name);
  form->addRow(ToQString(torival::TextOf("report.groupField")), Group);
  form->addRow(ToQString(torival::TextOf("report.taskField")), Task);
  auto* about = new QLabel(ToQString(torival::TextOf("report.about")), this);
  about->setWordWrap(true);
  auto* save = new QPushButton(ToQString(torival::TextOf("report.save")), this);
  save->setObjectName(QStringLiteral("ReportSaveButton"));
  save->setDefault(true);
  auto* cancel = new QPushButton(ToQString(torival::TextOf("conventions.cancel")), this);
  cancel->setObjectName(QStringLiteral("ReportCancelButton"));
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(about);
  layout->addLayout(buttons);
}

torival::ReportHead ReportDialog::Head() const { return {Typed(Name), Typed(Group), Typed(Task)}; }
