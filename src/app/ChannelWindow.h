#pragma once

// «Канал»: a window of its own beside the main one, where both sequences pass through a channel
// the learner sets (a low-pass, noise, a seed), with each one's eye, counts and error rate, and the
// received signals drawn over the sent ones on the signal chart.

#include <QColor>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "CalcState.h"
#include "LongRun.h"
#include "signal/Channel.h"
#include "tool/ChannelView.h"

class ChartPanel;
class QCheckBox;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class ChannelWindow : public QWidget {
  Q_OBJECT

 public:
  /** Closed until `opener` is pressed; `charts` shows the received signals while it is open, and
   *  each run it shows passes both sequences again. */
  ChannelWindow(QWidget* owner, ChartPanel* charts, QPushButton* opener);

  /** A run has left `calc`: while the window is open, both sequences pass again. */
  void Update(const CalcState& calc);
  /** Shown, raised and brought up to date. */
  void Open();

  /** The fields as typed. */
  torival::ChannelForm Typed() const;
  /** The fields take a session's; the window opens or closes as it says. */
  void ShowForm(const torival::ChannelForm& form, bool open);

  /** What the last pass gave, sequence 1 then 2; none while closed. */
  const std::vector<torival::Channel>& Passed() const { return *Channels; }
  /** What the settings say is wrong, empty when nothing is. */
  QString Notice() const;
  /** Both sequences' counts as Ctrl+C copies them. */
  std::string CountsTsv() const;
  /** How a long pass meets its user (a test holds one until it cancels). */
  void SetPacing(const RunPacing& pacing) { Pacing = pacing; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  /** The form read; both sequences passed when it reads, the notice shown when not. The pass
   *  runs off the window's thread, with the progress and «Отмена» of a long run once it takes
   *  longer than a moment; cancelled, it keeps what was shown. With `again` false, sequences and
   *  settings that were passed already are only shown anew. */
  void Pass(bool again = true);
  void ShowEyes();
  void ShowBer();
  void ShowReceived();

  /** What one pass computes: each sequence's channel and its error-rate curve. */
  struct Passing {
    std::vector<torival::Channel> Channels;
    std::vector<std::vector<torival::BerPoint>> Curves;
  };

  ChartPanel* Charts;
  const CalcState* Calc = nullptr;
  torival::ChannelForm Form;
  /** The channels shown, shared with the signal chart, which draws their received signals. */
  std::shared_ptr<const std::vector<torival::Channel>> Channels =
      std::make_shared<const std::vector<torival::Channel>>();
  std::vector<std::vector<torival::BerPoint>> Curves;
  /** What the shown channels were passed from: a run that leaves the same (a pen's new colour,
   *  say) only repaints them. */
  std::array<CalcState::Sequence, 2> PassedFrom;
  torival::ChannelSettings PassedWith;
  RunPacing Pacing;

  QCheckBox* LimitedCheck = nullptr;
  QLineEdit* CutoffEdit = nullptr;
  QCheckBox* NoiseCheck = nullptr;
  QSlider* EbN0Slider = nullptr;
  QLineEdit* EbN0Edit = nullptr;
  QLineEdit* SeedEdit = nullptr;
  QCheckBox* ReceivedCheck = nullptr;
  QLabel* NoticeLabel = nullptr;
  std::array<QLabel*, 2> Titles{};
  std::array<QLabel*, 2> Eyes{};
  std::array<QLabel*, 2> Counts{};
  QCustomPlot* BerChart = nullptr;
};
