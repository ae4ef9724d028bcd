#include "ConventionsButton.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "Text.h"
#include "recalc/Catalogue.h"

namespace {

QString Numbered(std::string_view text, std::size_t which) {
  return ToQString(torival::Fill(text, {{"number", std::to_string(which + 1)}}));
}

}  // namespace

ConventionsButton::ConventionsButton(std::size_t which, QWidget* parent)
    : QPushButton(QStringLiteral("…"), parent), Which(which) {
  setToolTip(Numbered(torival::TextOf("conventions.buttonTip"), which));
  setAccessibleName(ToQString(torival::TextOf("conventions.button")));
  connect(this, &QPushButton::clicked, this, &ConventionsButton::Open);
}

void ConventionsButton::SetRules(const torival::Conventions& rules) {
  Held = rules;
}

QDialog* ConventionsButton::Dialog() {
  if (Window != nullptr) return Window;
  Window = new QDialog(this);
  Window->setObjectName(QStringLiteral("ConventionsDialog%1").arg(Which + 1));
  Window->setWindowTitle(Numbered(torival::TextOf("conventions.title"), Which));
  auto* layout = new QVBoxLayout(Window);
  auto* intro = new QLabel(ToQString(torival::TextOf("conventions.intro")), Window);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  for (const torival::ConventionKind& kind : torival::ConventionKinds()) {
    auto* box = new QComboBox(Window);
    box->setObjectName(QStringLiteral("Convention_") + ToQString(kind.Key));
    for (const std::string_view text : kind.ValueTexts) box->addItem(ToQString(text));
    auto* label = new QLabel(ToQString(kind.Caption), Window);
    label->setWordWrap(true);
    label->setBuddy(box);
    form->addRow(label, box);
    Choices.push_back(box);
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, Window);
  buttons->button(QDialogButtonBox::RestoreDefaults)
      ->setText(ToQString(torival::TextOf("conventions.defaults")));
  connect(buttons, &QDialogButtonBox::accepted, Window, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, Window, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, Window,
          [this] { ShowInDialog({}); });
  connect(Window, &QDialog::accepted, this, [this] {
    const torival::Conventions chosen = Chosen();
    if (chosen == Held) return;
    Held = chosen;
    emit Changed();
  });
  layout->addWidget(buttons);
  Window->setMinimumWidth(580);
  return Window;
}

void ConventionsButton::Open() {
  QDialog* dialog = Dialog();
  ShowInDialog(Held);
  dialog->open();
}

void ConventionsButton::ShowInDialog(const torival::Conventions& rules) {
  const auto kinds = torival::ConventionKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    Choices[i]->setCurrentIndex(kinds[i].Second(rules) ? 1 : 0);
  }
}

torival::Conventions ConventionsButton::Chosen() const {
  torival::Conventions rules;
  const auto kinds = torival::ConventionKinds();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    kinds[i].Set(rules, Choices[i]->currentIndex() == 1);
  }
  return rules;
}
