/*
 * Builds the window in three steps that share TF1's control pointers. CreateControls makes the
 * fixed controls and the empty tab widget, CreatePages fills that tab widget and sets the result
 * field and marker pointers, and WireHandlers connects the signals to the handlers. They must run
 * in that order, because each later step uses pointers that an earlier one has set. Geometry is
 * absolute, in pixels of the parent widget, with no layouts, so moving or widening one control
 * means checking its neighbours by hand. Qt's parent links own the widgets, and the members are
 * plain pointers.
 */
#include "TF1.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "Charts.h"
#include "ClickLabel.h"
#include "DrawComboBox.h"
#include "ErrorBox.h"
#include "Look.h"
#include "ResultField.h"
#include "Text.h"
#include "UpDown.h"
#include "WrapCheckBox.h"
#include "signal/BitInput.h"

// Where every control of the window stands, how it looks, and which handler it calls.

namespace {

const QColor Navy(0, 0, 128);

// Sets three roles because labels draw their text with WindowText, line edits with Text and
// buttons with ButtonText, so one helper serves them all. It starts from the widget's own palette,
// which keeps the other roles as they were.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

// Returns the widget with its own type, so that creating, placing and assigning to a typed member
// fit in one expression.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect geometry, const QFont& font) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  widget->setFont(font);
  return widget;
}

QLabel* CaptionLabel(QWidget* parent, const char* name, QRect geometry, const char* text) {
  auto* label =
      Place(new QLabel(QString::fromUtf8(text), parent), name, geometry, DesignFont(13, true));
  SetTextColour(label, Navy);
  return label;
}

// The text is only spaces, so what the user sees of a swatch is its background, held in the
// palette's Window role.
ClickLabel* Swatch(QWidget* parent, const char* name, QRect geometry, const QColor& colour) {
  auto* swatch =
      Place(new ClickLabel(QStringLiteral("    "), parent), name, geometry, DesignFont(13));
  // A child label is transparent by default, and without this the colour in the Window role would
  // not be painted.
  swatch->setAutoFillBackground(true);
  QPalette palette = swatch->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::red);
  swatch->setPalette(palette);
  return swatch;
}

// The list follows the order of LineCodeTexts. The box is editable, so its text can also be
// something that is not in the list.
QComboBox* CodeBox(QWidget* parent, const char* name, QRect geometry, torival::Sequence sequence) {
  auto* box = Place(new QComboBox(parent), name, geometry, DesignFont(11));
  box->setEditable(true);
  // Keeps Enter from adding typed text as a new item, which would make the list differ from
  // LineCodeTexts.
  box->setInsertPolicy(QComboBox::NoInsert);
  for (std::string_view text : torival::LineCodeTexts(sequence)) box->addItem(ToQString(text));
  // Adding the first item to an empty box selects it, so the selection is cleared after the loop.
  // The box then starts with no code chosen and no text.
  box->setCurrentIndex(-1);
  box->setEditText(QString());
  return box;
}

// The length limit holds for text set by code as well as for typing: QLineEdit cuts whatever is
// longer.
QLineEdit* SequenceField(QWidget* parent, const char* name, QRect geometry) {
  auto* field = Place(new QLineEdit(parent), name, geometry, DesignFont(11));
  field->setMaxLength(static_cast<int>(torival::MaxSequenceLength));
  return field;
}

// The chart owns the graph. Graphs on one layer are drawn in the order they were added, so a later
// series lies over an earlier one.
QCPGraph* AddSeries(QCustomPlot* chart, const char* name, const QColor& designColour) {
  QCPGraph* series = chart->addGraph();
  series->setObjectName(QString::fromLatin1(name));
  series->setPen(QPen(designColour, 1, Qt::SolidLine));
  series->setLineStyle(QCPGraph::lsLine);
  return series;
}

/**
 * Tabs with less padding around their captions, so that the six captions fit in one row of the
 * page control's width as they did in the design.
 */
class CompactTabStyle : public QProxyStyle {
 public:
  // The base style is created anew from the application style's name, because QProxyStyle takes
  // ownership of a style object passed to it and would take the application's own. The owner
  // becomes the parent because setStyle does not take ownership, so the style is deleted with the
  // tab widget.
  explicit CompactTabStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // This metric is the horizontal room added to a tab's caption, left and right together. Other
    // metrics come from the base style.
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

// The rectangles fit the client area closely: PageControl1 spans x from 2 to 793, which is
// ClientWidth, and the bottom buttons span y from 576 to 601, 2 px short of ClientHeight.
void TF1::CreateControls() {
  Label10 = CaptionLabel(this, "Label10", {20, 42, 134, 16}, "Тип кодирования:");
  Label10->setToolTip(QStringLiteral("Значение по умолчанию \"Потенциальный код NRZ\""));
  Label1 = CaptionLabel(this, "Label1", {0, 0, 226, 16}, "Входная последовательность:");
  Label11 = Swatch(this, "Label11", {728, 18, 12, 16}, Qt::red);
  Label12 = Swatch(this, "Label12", {732, 184, 12, 16}, QColor(0, 0, 160));
  Label2 = CaptionLabel(this, "Label2", {6, 20, 13, 16}, "1:");
  Label3 = CaptionLabel(this, "Label3", {6, 184, 13, 16}, "2:");
  Label4 = CaptionLabel(this, "Label4", {20, 208, 134, 16}, "Тип кодирования:");
  Label5 = Place(new ClickLabel(QStringLiteral("Произвольно"), this), "Label5", {620, 0, 101, 16},
                 DesignFont(13, true));
  SetTextColour(Label5, Navy);
  Label8 = CaptionLabel(this, "Label8", {380, 44, 124, 13}, "Введено 0 символов");
  // Replaces the 13 px font that CaptionLabel has just set, as the counters use a smaller one.
  Label8->setFont(DesignFont(11, true));
  Label9 = CaptionLabel(this, "Label9", {380, 210, 124, 13}, "Введено 0 символов");
  Label9->setFont(DesignFont(11, true));

  // C1 takes the odd-numbered series and C2 the even-numbered ones. The starting colours pair
  // Series1 with Series2 in white and Series3 with Series4 in blue.
  C1 = Place(new QCustomPlot(this), "C1", {8, 356, 777, 217}, DesignFont(13));
  SetupSpectrumChart(*C1);
  Series1 = AddSeries(C1, "Series1", Qt::white);
  Series3 = AddSeries(C1, "Series3", Qt::blue);
  C2 = Place(new QCustomPlot(this), "C2", {8, 232, 777, 121}, DesignFont(13));
  SetupSignalChart(*C2);
  Series2 = AddSeries(C2, "Series2", Qt::white);
  Series4 = AddSeries(C2, "Series4", Qt::blue);

  BB1 = Place(new QPushButton(QStringLiteral("Расчет спектра"), this), "BB1", {576, 576, 129, 25},
              DesignFont(11));
  SetTextColour(BB1, Qt::black);
  B1 = Place(new QPushButton(QStringLiteral("Выход"), this), "B1", {710, 576, 75, 25},
             DesignFont(11));
  B2 = Place(new QPushButton(QStringLiteral("Печать результатов"), this), "B2", {8, 576, 143, 25},
             DesignFont(11));
  // Lets Enter press a focused button, as Space does. Outside a dialog this is off by default.
  for (QPushButton* button : {BB1, B1, B2}) button->setAutoDefault(true);

  ComboBox1 = CodeBox(this, "ComboBox1", {156, 40, 217, 21}, torival::Sequence::First);
  ComboBox1->setToolTip(QStringLiteral("Выберите тип кодирования"));
  Edit1 = SequenceField(this, "Edit1", {22, 18, 700, 21});
  Edit2 = SequenceField(this, "Edit2", {22, 182, 703, 21});
  ComboBox2 = CodeBox(this, "ComboBox2", {156, 206, 217, 21}, torival::Sequence::Second);

  CheckBox1 = Place(new WrapCheckBox(QStringLiteral("ставить запятые"), this), "CheckBox1",
                    {724, 38, 67, 33}, DesignFont(11));
  // No handler runs here: the connections are made later, and they listen to clicked, which
  // setChecked does not emit.
  CheckBox1->setChecked(true);

  LineStyleComboBox1 = Place(new TLineStyleComboBox(this), "LineStyleComboBox1",
                             {518, 44, 145, TLineStyleComboBox::ControlHeight}, DesignFont(13));
  LineStyleComboBox1->SetLineStyle(PenStyle::Solid);
  LineStyleComboBox2 = Place(new TLineStyleComboBox(this), "LineStyleComboBox2",
                             {522, 206, 145, TLineStyleComboBox::ControlHeight}, DesignFont(13));
  LineStyleComboBox2->SetLineStyle(PenStyle::Solid);

  Edit5 = Place(new QLineEdit(this), "Edit5", {666, 44, 39, 24}, DesignFont(13));
  Edit6 = Place(new QLineEdit(this), "Edit6", {670, 206, 39, 24}, DesignFont(13));
  // A stepper is given its field as the buddy, so the fields come first. It stands flush against
  // the field: Edit5 starts at 666 and is 39 wide, which gives 705.
  UpDown1 = Place(new UpDown(Edit5, 1, 5, 4, this), "UpDown1", {705, 44, 16, 24}, DesignFont(13));
  UpDown2 = Place(new UpDown(Edit6, 1, 5, 2, this), "UpDown2", {709, 206, 16, 24}, DesignFont(13));

  CheckBox2 = Place(new QCheckBox(QStringLiteral("показывать сетку"), this), "CheckBox2",
                    {168, 580, 159, 17}, DesignFont(13, true));
  SetTextColour(CheckBox2, Navy);
  CheckBox2->setChecked(true);

  PageControl1 = Place(new QTabWidget(this), "PageControl1", {2, 76, 791, 103}, DesignFont(13));
  // The style is set on the tab bar alone, so the pages and their fields keep the application's
  // style.
  PageControl1->tabBar()->setStyle(new CompactTabStyle(PageControl1));
  PageControl1->setElideMode(Qt::ElideNone);

  ColorDialog1 = new QColorDialog(this);
  ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
  // The same picker on every desktop, and one that tests can answer.
  ColorDialog1->setOption(QColorDialog::DontUseNativeDialog);

  // Tab order differs from creation order, so it is chained pair by pair: the 18 entries give 17
  // calls, each placing one control after the previous one. All of them must exist by now, which
  // is why this comes last.
  QWidget* order[] = {C1,
                      C2,
                      BB1,
                      B1,
                      B2,
                      ComboBox1,
                      Edit1,
                      Edit2,
                      ComboBox2,
                      CheckBox1,
                      LineStyleComboBox1,
                      LineStyleComboBox2,
                      UpDown1,
                      UpDown2,
                      Edit5,
                      Edit6,
                      CheckBox2,
                      PageControl1};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Makes one tab per table row, with a result field and a scissors marker beside it, and stores
// both through the row's pointers to members.
void TF1::CreatePages() {
  struct Page {
    const char* Sheet;
    const char* Caption;
    const char* Field;
    const char* Marker;
    ResultField** FieldMember;
    ClickLabel** MarkerMember;
  };
  // Row order is the order of the tabs on screen; the numbers in the sheet names do not follow it.
  // A new page needs a row here, its two members and a connection in WireHandlers.
  const Page pages[] = {
      {"TabSheet1", "Скремблирование 1,3,5", "Edit3", "Label14", &Edit3, &Label14},
      {"TabSheet4", "Скремблирование 1,3,5,7,9", "Edit8", "Label6", &Edit8, &Label6},
      {"TabSheet3", "Хэминг 7/4", "Edit7", "Label16", &Edit7, &Label16},
      {"TabSheet5", "Скремблирование 2,4,6", "Edit9", "Label13", &Edit9, &Label13},
      {"TabSheet6", "Скремблирование 2,4,6,8", "Edit10", "Label7", &Edit10, &Label7},
      {"TabSheet2", "4b/5b", "Edit4", "Label15", &Edit4, &Label15},
  };
  QFont scissorsFont(QString::fromLatin1(SymbolFamily));
  scissorsFont.setPixelSize(13);
  scissorsFont.setBold(true);
  for (const Page& page : pages) {
    // Made without a parent because addTab gives the sheet to the tab widget, which then owns it.
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(page.Sheet));
    PageControl1->addTab(sheet, QString::fromUtf8(page.Caption));
    // The field ends at 765 and the marker starts at 768, so a wider field would run under the
    // marker.
    ResultField* field = Place(new ResultField(sheet), page.Field, {0, 0, 765, 24}, DesignFont(13));
    ClickLabel* marker = Place(new ClickLabel(QString(QChar(0x2702)), sheet), page.Marker,
                               {768, 2, 16, 15}, scissorsFont);
    SetTextColour(marker, Navy);
    marker->setAlignment(Qt::AlignCenter);
    marker->setToolTip(QStringLiteral("Копировать во вторую последовательность"));
    *page.FieldMember = field;
    *page.MarkerMember = marker;
  }
  PageControl1->setCurrentIndex(0);
}

// Must run once only, as a second call would connect each handler again and run it twice per
// signal. Every connection goes through Guarded.
void TF1::WireHandlers() {
  connect(BB1, &QPushButton::clicked, this, Guarded(this, [this] { BB1Click(); }));
  connect(CheckBox1, &QCheckBox::clicked, this, Guarded(this, [this] { BB1Click(); }));
  for (QComboBox* box : {ComboBox1, ComboBox2}) {
    // activated and textEdited report the user's actions only, so setting the index or the text
    // from code does not start the handler. Both boxes share one handler.
    connect(box, &QComboBox::activated, this, Guarded(this, [this] { ComboBox1Change(); }));
    // lineEdit() is null for a box that is not editable, so this relies on CodeBox having called
    // setEditable.
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            Guarded(this, [this] { ComboBox1Change(); }));
  }
  connect(B1, &QPushButton::clicked, this, Guarded(this, [this] { B1Click(); }));
  connect(B2, &QPushButton::clicked, this, Guarded(this, [this] { B2Click(); }));
  // textChanged, unlike textEdited, also fires when code sets the text, so these two handlers run
  // after such writes too.
  connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, [this] { Edit1Change(); }));
  connect(Edit2, &QLineEdit::textChanged, this, Guarded(this, [this] { Edit2Change(); }));
  connect(Label5, &ClickLabel::Click, this, Guarded(this, [this] { Label5Click(); }));
  connect(Label11, &ClickLabel::Click, this, Guarded(this, [this] { Label11Click(); }));
  connect(Label12, &ClickLabel::Click, this, Guarded(this, [this] { Label12Click(); }));
  connect(LineStyleComboBox1, &TLineStyleComboBox::Change, this,
          Guarded(this, [this] { LineStyleComboBox1Change(); }));
  connect(LineStyleComboBox2, &TLineStyleComboBox::Change, this,
          Guarded(this, [this] { LineStyleComboBox2Change(); }));
  // UpDown emits Changing before the new position is set and Click after it, so the two handlers
  // see the old and the new width.
  connect(UpDown1, &UpDown::Changing, this, Guarded(this, [this] { UpDown1Changing(); }));
  connect(UpDown1, &UpDown::Click, this, Guarded(this, [this] { UpDown1Click(); }));
  connect(UpDown2, &UpDown::Changing, this, Guarded(this, [this] { UpDown2Changing(); }));
  connect(UpDown2, &UpDown::Click, this, Guarded(this, [this] { UpDown2Click(); }));
  connect(CheckBox2, &QCheckBox::clicked, this, Guarded(this, [this] { CheckBox2Click(); }));
  connect(Label14, &ClickLabel::Click, this, Guarded(this, [this] { Label14Click(); }));
  connect(Label6, &ClickLabel::Click, this, Guarded(this, [this] { Label6Click(); }));
  connect(Label16, &ClickLabel::Click, this, Guarded(this, [this] { Label16Click(); }));
  connect(Label13, &ClickLabel::Click, this, Guarded(this, [this] { Label13Click(); }));
  connect(Label7, &ClickLabel::Click, this, Guarded(this, [this] { Label7Click(); }));
  connect(Label15, &ClickLabel::Click, this, Guarded(this, [this] { Label15Click(); }));
}
