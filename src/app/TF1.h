#pragma once

// The main window: its controls, its handlers and the recalculation that drives everything.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CalcState.h"
#include "signal/LineCode.h"
#include "signal/SamplePoint.h"
#include "signal/Waveform.h"

class ClickLabel;
class QCPGraph;
class ResultField;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QCustomPlot;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QTabWidget;
class TLineStyleComboBox;
class UpDown;
namespace torival {
struct ScramblerRow;
}

/** The window's title. */
inline constexpr const char* WindowCaption = "Ториваль сигналов";

/**
 * The one window of the program. Every handler that the user can start is entered through the
 * error box's guard, so an error ends that handler only.
 */
class TF1 : public QWidget {
  Q_OBJECT

 public:
  /** Client size: the design's outer size of 801 x 637 less a 4 px frame and a 26 px caption. */
  static constexpr int ClientWidth = 793;
  static constexpr int ClientHeight = 603;

  explicit TF1(QWidget* parent = nullptr);
  ~TF1() override;

  const CalcState& State() const { return Calc; }
  /** How many recalculations have run to their end or to an error since start-up. */
  int RunCount() const { return Runs; }

  void BB1Click();
  void B1Click();
  void B2Click();
  void FormActivate();
  /** The digit value of the character at a 1-based position of a field. */
  int32_t geti(const QLineEdit* field, int32_t position) const;
  void Label11Click();
  void Label12Click();
  void ComboBox1Change();
  void Label5Click();
  void Edit1Change();
  void Edit2Change();
  void LineStyleComboBox1Change();
  void LineStyleComboBox2Change();
  void UpDown2Changing();
  void UpDown1Changing();
  void UpDown1Click();
  void UpDown2Click();
  void CheckBox2Click();
  void Label14Click();
  void Label16Click();
  /** Key filters: a typed character outside the field's set is replaced by QChar() and dropped. */
  void Edit1KeyPress(QChar& key);
  void Edit2KeyPress(QChar& key);
  void Edit5KeyPress(QChar& key);
  void Edit6KeyPress(QChar& key);
  void Label6Click();
  void Label13Click();
  void Label15Click();
  void Label7Click();

  /** Draws the window's client area on one page of a device, at its physical size. */
  void PrintInto(QPagedPaintDevice& device);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void CreatePages();
  void WireHandlers();

  // The stages of a recalculation, in the order BB1Click runs them.
  void SetPenWidths();
  void ResetSeries();
  void PrepareInputs();
  void ScrambleInto(const std::string& sequence1, ResultField* field, std::string& plain,
                    const torival::ScramblerRow& row);
  void Encode4B5B(ResultField* target, const QLineEdit* source);
  void EncodeHamming(const QLineEdit* source, ResultField* target);
  float SelectLineCode(QComboBox* box, torival::Sequence sequence);
  void MapSequence(std::vector<float>& levels, float code);
  void PlotWaveform(QCPGraph* series, const std::vector<float>& levels, float code);
  void PlotSpectrum(QCPGraph* series, const std::vector<float>& levels, float code);
  void RedrawCharts();

  void ChooseColour(QLabel* swatch);
  void ApplyPenStyle(const TLineStyleComboBox* picker, QCPGraph* spectrum, QCPGraph* signal);
  void ApplyPenWidth(const UpDown* width, QCPGraph* spectrum, QCPGraph* signal);
  /** The character a key press types, as a key-press handler sees it; none for keys such as
   *  arrows, Delete or Tab. */
  static bool TypedCharacter(const QKeyEvent& key, QChar& typed);
  bool IsDefaultButtonKey(QObject* watched, const QKeyEvent& key) const;

  CalcState Calc;
  int Runs = 0;
  bool Activated = false;
  bool Placed = false;
  uint32_t RandomState = 0;
  QColor AcceptedColour = Qt::black;
  torival::Waveform WaveBuffer;
  /** Point storage kept from run to run, one buffer per series. */
  struct SeriesBuffers;
  std::unique_ptr<SeriesBuffers> Buffers;

  QLabel* Label10;
  QLabel* Label1;
  ClickLabel* Label11;
  ClickLabel* Label12;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  ClickLabel* Label5;
  QLabel* Label8;
  QLabel* Label9;
  QCustomPlot* C1;
  QCustomPlot* C2;
  QPushButton* BB1;
  QPushButton* B1;
  QPushButton* B2;
  QComboBox* ComboBox1;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QComboBox* ComboBox2;
  QCheckBox* CheckBox1;
  TLineStyleComboBox* LineStyleComboBox1;
  TLineStyleComboBox* LineStyleComboBox2;
  QLineEdit* Edit5;
  QLineEdit* Edit6;
  UpDown* UpDown1;
  UpDown* UpDown2;
  QCheckBox* CheckBox2;
  QTabWidget* PageControl1;
  QColorDialog* ColorDialog1;

  ResultField* Edit3;
  ResultField* Edit8;
  ResultField* Edit7;
  ResultField* Edit9;
  ResultField* Edit10;
  ResultField* Edit4;
  ClickLabel* Label14;
  ClickLabel* Label6;
  ClickLabel* Label16;
  ClickLabel* Label13;
  ClickLabel* Label7;
  ClickLabel* Label15;

  QCPGraph* Series1;
  QCPGraph* Series2;
  QCPGraph* Series3;
  QCPGraph* Series4;
};
