#include "ChartPanel.h"

#include <qcustomplot.h>

#include <cmath>

#include "ChartExplorer.h"
#include "ChartSetup.h"
#include "Look.h"
#include "recalc/Catalogue.h"
#include "signal/Channel.h"
#include "signal/CodeTheory.h"
#include "tool/Design.h"

namespace {

QCustomPlot* PlacedChart(QWidget* window, const char* name, QRect geometry) {
  auto* chart = new QCustomPlot(window);
  chart->setObjectName(QString::fromLatin1(name));
  chart->setGeometry(geometry);
  chart->setFont(DesignFont(13));
  UsePointForNumbers(*chart);
  return chart;
}

QCPGraph* AddSeries(QCustomPlot* chart, const QString& name, const QColor& designColour) {
  QCPGraph* series = chart->addGraph();
  series->setObjectName(name);
  series->setPen(QPen(designColour, 1, Qt::SolidLine));
  series->setLineStyle(QCPGraph::lsLine);
  return series;
}

/** A series' name: "Spectrum" + "1" + "Series". */
QString Named(const char* before, std::size_t i, const char* after) {
  return QString::fromLatin1(before) + QString::number(i + 1) + QString::fromLatin1(after);
}

/** The received signal's pen: the sequence's colour, made light. */
QColor ReceivedColour(QColor colour) {
  colour.setAlpha(torival::ReceivedAlpha);
  return colour;
}

void ChangePen(QCPGraph* series, const std::function<void(QPen&)>& change) {
  QPen pen = series->pen();
  change(pen);
  series->setPen(pen);
}

}  // namespace

ChartPanel::ChartPanel(QWidget* window, const std::array<QColor, 2>& designPens) : QObject(window) {
  setObjectName(QStringLiteral("ChartPanel"));
  SpectrumChart = PlacedChart(window, "SpectrumChart", {8, 356, 777, 217});
  SetupSpectrumChart(*SpectrumChart);
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].SpectrumSeries =
        AddSeries(SpectrumChart, Named("Spectrum", i, "Series"), designPens[i]);
  }
  SignalChart = PlacedChart(window, "SignalChart", {8, 232, 777, 121});
  SetupSignalChart(*SignalChart);
  // What a channel received lies beneath what was sent.
  SignalChart->addLayer(QStringLiteral("received"), SignalChart->layer(QStringLiteral("main")),
                        QCustomPlot::limBelow);
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    QCPGraph* received = AddSeries(SignalChart, Named("Received", i, "Series"), designPens[i]);
    received->setLayer(QStringLiteral("received"));
    Sequences[i].ReceivedSeries = received;
  }
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].SignalSeries = AddSeries(SignalChart, Named("Signal", i, "Series"), designPens[i]);
  }
  SignalExplorer =
      new ChartExplorer(SignalChart, torival::ChartKind::Signal,
                        {Sequences[0].SignalSeries, Sequences[1].SignalSeries}, Shown);
  // A long signal's points are made for the range shown and the chart's width.
  connect(SignalChart, &QCustomPlot::beforeReplot, this, [this] {
    FitSignalsToView();
    MarkSubstitutionsInView();
  });
  SpectrumExplorer =
      new ChartExplorer(SpectrumChart, torival::ChartKind::Spectrum,
                        {Sequences[0].SpectrumSeries, Sequences[1].SpectrumSeries}, Shown);
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].Theory.emplace(SpectrumChart, Named("Theory", i, ""));
  }
}

void ChartPanel::SetColour(std::size_t i, const QColor& colour) {
  SequenceCurves& sequence = Sequences.at(i);
  sequence.Colour = colour;
  for (QCPGraph* series : {sequence.SignalSeries, sequence.SpectrumSeries}) {
    ChangePen(series, [&](QPen& pen) { pen.setColor(colour); });
  }
  ChangePen(sequence.ReceivedSeries, [&](QPen& pen) { pen.setColor(ReceivedColour(colour)); });
}

void ChartPanel::ShowReceived(
    const std::array<std::shared_ptr<const torival::Channel>, 2>& channels) {
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    Sequences[i].Received = channels[i];
    if (channels[i] == nullptr) Sequences[i].ReceivedSeries->data()->clear();
  }
  FitSignalsToView();
}

void ChartPanel::SetStyle(std::size_t i, Qt::PenStyle style) {
  for (QCPGraph* series : {Sequences.at(i).SpectrumSeries, Sequences.at(i).SignalSeries}) {
    ChangePen(series, [&](QPen& pen) { pen.setStyle(style); });
  }
}

void ChartPanel::SetWidth(std::size_t i, int width) {
  Widths.at(i) = width;
  const int drawn = static_cast<int>(std::lround(width * Scale));
  for (QCPGraph* series : {Sequences.at(i).SpectrumSeries, Sequences.at(i).SignalSeries}) {
    ChangePen(series, [&](QPen& pen) { pen.setWidth(drawn); });
  }
}

void ChartPanel::SetScale(double scale) {
  Scale = scale;
  for (std::size_t i = 0; i < Sequences.size(); ++i) SetWidth(i, Widths[i]);
  ScaleChartText(*SignalChart, scale);
  ScaleChartText(*SpectrumChart, scale);
  Redraw();
}

void ChartPanel::ShowGrid(bool shown) {
  ShowGrids(*SpectrumChart, shown);
  ShowGrids(*SignalChart, shown);
  Redraw();
}

void ChartPanel::Clear() {
  for (SequenceCurves& sequence : Sequences) {
    for (QCPGraph* series : {sequence.SignalSeries, sequence.SpectrumSeries}) {
      // The series' own points stay with their curve, to be shown again if nothing changed.
      series->setData(QSharedPointer<QCPGraphDataContainer>::create());
    }
    sequence.SignalCurve.Shown = false;
    sequence.SpectrumCurve.Shown = false;
    sequence.Theory->Hide();
    sequence.Received = nullptr;
    sequence.ReceivedSeries->data()->clear();
  }
  Shown.Sequences = {};
  Redraw();
}

void ChartPanel::ShowCurves(const CalcState& calc, QWidget* parent, const RunPacing& pacing) {
  const auto job = [&calc](Curve& curve, std::size_t i, bool spectrum) {
    return CurveJob{&curve, &calc.Sequences[i].Levels, calc.Sequences[i].Coding, spectrum};
  };
  const CurveJob jobs[] = {
      job(Sequences[0].SignalCurve, 0, false), job(Sequences[0].SpectrumCurve, 0, true),
      job(Sequences[1].SignalCurve, 1, false), job(Sequences[1].SpectrumCurve, 1, true)};
  UpdateCurves(jobs, parent, pacing);
  // In drawing order: a curve a cancel left invalid ends the run with the charts as far as they
  // got.
  auto show = [this](QCPGraph* series, Curve& curve) {
    if (!curve.Valid) {
      Redraw();
      throw RunCancelled();
    }
    curve.Shown = true;
    series->setData(curve.Data);
  };
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceCurves& sequence = Sequences[i];
    Curve& signal = sequence.SignalCurve;
    show(sequence.SignalSeries, signal);
    const int64_t samples = signal.Trace.SampleCount();
    const double end = samples > 0 ? signal.Trace.Sample(samples - 1).X : 0.0;
    signal.ShowColumns(0.0, end, SignalColumns());
    Shown.Sequences[i].Signal = signal.Trace;
    Shown.Sequences[i].Bits = calc.Steps.Sequences[i].Bits;
    show(sequence.SpectrumSeries, sequence.SpectrumCurve);
    Shown.Sequences[i].Spectrum = sequence.SpectrumCurve.Points;
  }
  const torival::StepSource& source = calc.Steps;
  for (std::size_t i = 0; i < Marks.size(); ++i) {
    Marks[i] = torival::SubstitutionMarks(source.Sequences[i].Bits, source.Sequences[i].Coding);
  }
  emit CurvesShown(calc);
}

void ChartPanel::ShowTheory(bool shown, const CalcState& calc) {
  Shown.TheoryShown = shown;
  for (std::size_t i = 0; i < Sequences.size(); ++i) {
    SequenceCurves& sequence = Sequences[i];
    const CalcState::Sequence& levels = calc.Sequences[i];
    std::vector<torival::TheoryPoint>& theory = Shown.Sequences[i].Theory;
    // Only beside a spectrum that is shown: none for an empty sequence or a cancelled run.
    if (shown && sequence.SpectrumCurve.Shown && levels.Levels.size() > 1) {
      theory = torival::ExpectedSpectrum(levels.Coding, levels.Bits);
      sequence.Theory->Show(theory, sequence.Colour);
    } else {
      theory.clear();
      sequence.Theory->Hide();
    }
  }
}

void ChartPanel::RestoreDesignViews() {
  SignalExplorer->RestoreDesignView();
  SpectrumExplorer->RestoreDesignView();
}

void ChartPanel::Redraw() {
  for (QCustomPlot* chart : {SpectrumChart, SignalChart}) {
    chart->replot(QCustomPlot::rpQueuedReplot);
  }
}

int ChartPanel::SignalColumns() const {
  return std::max(1, static_cast<int>(std::ceil(SignalChart->axisRect()->width() *
                                                SignalChart->devicePixelRatioF())));
}

void ChartPanel::MarkSubstitutionsInView() {
  for (QCPItemText* item : MarkItems) SignalChart->removeItem(item);
  MarkItems.clear();
  const QCPRange range = SignalChart->xAxis->range();
  QFont font = DesignFont(11, true);
  for (std::size_t i = 0; i < Marks.size(); ++i) {
    if (Sequences[i].SignalSeries->data()->isEmpty()) continue;
    for (const torival::SubstitutionMark& mark :
         torival::MarksInView(Marks[i], range.lower, range.upper)) {
      auto* item = new QCPItemText(SignalChart);
      item->setObjectName(QStringLiteral("SubstitutionMark"));
      item->setText(QString(QChar::fromLatin1(mark.Mark)));
      item->setFont(font);
      item->setColor(QColor::fromRgb(torival::SubstitutionMarkColour));
      item->position->setCoords(mark.T, mark.Level);
      // Inside the pulse, under its top or over its bottom: a short chart has no room beyond.
      const bool up = mark.Level > 0.0F;
      item->setPositionAlignment(Qt::AlignHCenter | (up ? Qt::AlignTop : Qt::AlignBottom));
      const int gap = torival::SubstitutionMarkGap;
      item->setPadding(up ? QMargins(0, gap, 0, 0) : QMargins(0, 0, 0, gap));
      item->setClipToAxisRect(true);
      MarkItems.push_back(item);
    }
  }
}

void ChartPanel::ShowLit(const std::optional<torival::LitSpan>& lit) {
  if (LitRect == nullptr) {
    LitRect = new QCPItemRect(SignalChart);
    LitRect->setObjectName(QStringLiteral("StepLit"));
    LitRect->setLayer(QStringLiteral("received"));
    QColor colour = QColor::fromRgb(torival::StepLitColour);
    colour.setAlpha(torival::StepLitAlpha);
    LitRect->setBrush(colour);
    LitRect->setPen(Qt::NoPen);
    LitRect->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
    LitRect->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
  }
  LitRect->setVisible(lit.has_value());
  if (lit) {
    LitRect->topLeft->setCoords(lit->From, 0.0);
    LitRect->bottomRight->setCoords(lit->To, 1.0);
  }
  SignalChart->replot();
}

void ChartPanel::FitSignalsToView() {
  const QCPRange keys = SignalChart->xAxis->range();
  for (SequenceCurves& sequence : Sequences) {
    Curve& curve = sequence.SignalCurve;
    if (curve.Shown) curve.ShowColumns(keys.lower, keys.upper, SignalColumns());
    if (sequence.Received != nullptr) {
      auto data = QSharedPointer<QCPGraphDataContainer>::create();
      for (const torival::SamplePoint& point :
           sequence.Received->ReceivedColumns(keys.lower, keys.upper, SignalColumns())) {
        data->add(QCPGraphData(point.X, point.Y));
      }
      sequence.ReceivedSeries->setData(data);
    }
  }
}
