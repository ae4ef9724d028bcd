// The window and the command line compute the same numbers from the same inputs.

#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ChartExplorer.h"
#include "ConventionsButton.h"
#include "Cli.h"
#include "GuiHelpers.h"
#include "PropertiesPage.h"
#include "ResultField.h"
#include "recalc/Catalogue.h"

namespace {

struct Inputs {
  std::string Sequence1;
  std::string Sequence2;
  std::string Code1;
  std::string Code2;
  bool Commas;
  /** Each sequence's conventions as torival-cli's lists; chosen in the window's dialogs. */
  std::array<std::string, 2> Conventions = {};
};

std::string Bits(std::size_t n, unsigned seed) {
  std::string bits(n, '0');
  for (std::size_t i = 0; i < n; ++i)
    bits[i] = static_cast<char>('0' + ((i * 7 + seed) * 2654435761U >> 7) % 2);
  return bits;
}

class CliAgreementTest : public WindowTest {
 protected:
  void RunWindow(const Inputs& in) {
    Find<QLineEdit>("Sequence1Edit")->setText(QString::fromStdString(in.Sequence1));
    Find<QLineEdit>("Sequence2Edit")->setText(QString::fromStdString(in.Sequence2));
    Find<QComboBox>("Code1Box")->setEditText(QString::fromStdString(in.Code1));
    Find<QComboBox>("Code2Box")->setEditText(QString::fromStdString(in.Code2));
    Find<QCheckBox>("CommasCheck")->setChecked(in.Commas);
    for (std::size_t i = 0; i < in.Conventions.size(); ++i) {
      const std::string name = "Conventions" + std::to_string(i + 1) + "Button";
      auto* button = Find<ConventionsButton>(name.c_str());
      button->click();
      QDialog* dialog = button->Dialog();
      const torival::Conventions rules = torival::ConventionsOfList(in.Conventions[i]);
      for (const torival::ConventionKind& kind : torival::ConventionKinds()) {
        dialog->findChild<QComboBox*>(QStringLiteral("Convention_") + QString::fromUtf8(kind.Key))
            ->setCurrentIndex(kind.Second(rules) ? 1 : 0);
      }
      dialog->accept();
    }
    Window->Recalculate();
  }

  static nlohmann::json RunCli(const Inputs& in) {
    std::vector<std::string> args = {"--seq1",  in.Sequence1, "--seq2",  in.Sequence2,
                                     "--code1", in.Code1,     "--code2", in.Code2};
    if (in.Commas) args.emplace_back("--commas");
    args.emplace_back("--properties");
    for (std::size_t i = 0; i < in.Conventions.size(); ++i) {
      args.push_back("--conventions" + std::to_string(i + 1) + "=" + in.Conventions[i]);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(torival::RunCli(args, out, err), 0) << err.str();
    return nlohmann::json::parse(out.str());
  }

  void ExpectSeries(const nlohmann::json& points, const char* chart, const char* name) {
    auto* series = Find<QCustomPlot>(chart)->findChild<QCPGraph*>(QString::fromLatin1(name));
    ASSERT_EQ(static_cast<int>(points.size()), series->dataCount()) << name;
    for (int i = 0; i < series->dataCount(); ++i) {
      const auto point = series->data()->at(i);
      ASSERT_EQ(static_cast<float>(points[i][0].get<double>()), point->key) << name << " " << i;
      ASSERT_EQ(static_cast<float>(points[i][1].get<double>()), point->value) << name << " " << i;
    }
  }

  /** A signal chart draws long signals at screen resolution; every sample is in its CSV. */
  void ExpectSignal(const nlohmann::json& points, const char* number) {
    const std::string csv =
        Window->findChild<ChartExplorer*>(QStringLiteral("SignalChartExplorer"))->Csv();
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    std::size_t i = 0;
    while (std::getline(lines, line)) {
      if (line.rfind(std::string(number) + ",", 0) != 0) continue;
      ASSERT_LT(i, points.size()) << "sequence " << number;
      const std::size_t comma = line.find(',', 2);
      ASSERT_EQ(static_cast<float>(points[i][0].get<double>()),
                FloatIn(line.substr(2, comma - 2)))
          << "sequence " << number << " " << i;
      ASSERT_EQ(static_cast<float>(points[i][1].get<double>()), FloatIn(line.substr(comma + 1)))
          << "sequence " << number << " " << i;
      ++i;
    }
    EXPECT_EQ(i, points.size()) << "sequence " << number;
  }

  static void ExpectLevels(const nlohmann::json& levels, const std::vector<float>& state) {
    ASSERT_EQ(levels.size() + 1, state.size());
    for (std::size_t k = 1; k < state.size(); ++k) {
      ASSERT_EQ(static_cast<float>(levels[k - 1].get<double>()), state[k]) << k;
    }
  }
};

TEST_F(CliAgreementTest, SameNumbersForTheSameInputs) {
  const std::string nrz = "Потенциальный код NRZ";
  const std::string ami = "Биполярный код AMI (NRZI)";
  const std::string rz = "Биполярный импульсный код";
  const std::string manchester = "Манчестерский код";
  const std::string miller = "Код Миллера";
  const Inputs cases[] = {
      {"100111010001", "0110", nrz, ami, true},
      {"100111010001", "0110", ami, ami, false},
      {"11100000000011", "11", rz, manchester, true},  // not a multiple of 4
      {Bits(40, 1), Bits(33, 2), manchester, rz, false},
      {Bits(64, 3), "", miller, nrz, true},                     // an empty sequence 2
      {Bits(48, 4), Bits(3000, 5), miller, manchester, false},  // a long sequence 2
      // The codes after Miller: substitutions, and 2B1Q completing an odd count.
      {"1100000000110000101000000001", "110100111", "Код HDB3", "Код 2B1Q", false},
      {Bits(100, 6), "1000000001" + Bits(20, 7), "Трехуровневый код MLT-3", "Код B8ZS", true},
      // The textbooks' codes.
      {"1100000000110000101000000001", Bits(37, 10), "Униполярный код NRZ", "Униполярный код RZ",
       false},
      {Bits(64, 11), Bits(50, 12), "Дифф. манчестерский код", "Код CMI", true},
      {Bits(33, 13), "0000111100", "Псевдотроичный код", "Дифф. манчестерский код", false},
      {Bits(37, 8), Bits(64, 9), "Потенциальный код NRZI", "Код HDB3", false},
      // Each sequence's conventions, turned in its dialog.
      {"0000" + Bits(60, 14), "0000" + Bits(40, 15), manchester, "Код HDB3", false,
       {"manchester=up", "firstMark=-1,hdb3Parity=odd"}},
      {Bits(50, 16), Bits(50, 17), "Код CMI", "Трехуровневый код MLT-3", true,
       {"firstMark=-1", "start=-1"}},
      // Back to the defaults.
      {Bits(50, 16), Bits(50, 17), "Код CMI", "Трехуровневый код MLT-3", true, {"", ""}},
  };
  for (const Inputs& in : cases) {
    SCOPED_TRACE(in.Sequence1 + " / " + in.Code1 + " / " + in.Code2);
    RunWindow(in);
    const nlohmann::json cli = RunCli(in);
    const CalcState& state = Window->State();

    EXPECT_EQ(cli["seq1"], Find<QLineEdit>("Sequence1Edit")->text().toStdString());
    EXPECT_EQ(cli["seq2"], Find<QLineEdit>("Sequence2Edit")->text().toStdString());
    EXPECT_EQ(cli["code1"].get<int>(), torival::LineCodeNumber(state.Sequences[0].Coding.Code));
    EXPECT_EQ(cli["code2"].get<int>(), torival::LineCodeNumber(state.Sequences[1].Coding.Code));
    for (std::size_t i = 0; i < in.Conventions.size(); ++i) {
      EXPECT_EQ(state.Sequences[i].Coding.Rules, torival::ConventionsOfList(in.Conventions[i]));
    }

    const auto& kinds = torival::CodedFormKinds();
    ASSERT_EQ(cli["pages"].size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const auto& page = cli["pages"][std::string(kinds[i].Key)];
      const std::string field = std::string(kinds[i].Stem) + "Field";
      EXPECT_EQ(page["shown"], Find<ResultField>(field.c_str())->text().toStdString());
      EXPECT_EQ(page["plain"], state.CodedForms[i]);
    }

    // The properties' table shows the CLI's numbers, to the digits it writes.
    const auto* properties = Window->findChild<PropertiesPage*>(QStringLiteral("PropertiesPage"));
    const auto propertyKinds = torival::SignalPropertyKinds();
    for (std::size_t k = 0; k < propertyKinds.size(); ++k) {
      for (std::size_t i = 0; i < 2; ++i) {
        const auto& value =
            cli["properties" + std::to_string(i + 1)][std::string(propertyKinds[k].Key)];
        const std::string shown = properties->ValueCell(k, i)->text().toStdString();
        SCOPED_TRACE(std::string(propertyKinds[k].Key) + " " + std::to_string(i + 1) + ": " +
                     shown);
        if (cli["properties" + std::to_string(i + 1)]["bits"] == 0) {
          EXPECT_EQ(shown, "");
        } else if (value.is_null()) {
          EXPECT_EQ(shown, "> 8");
        } else {
          const double expected = value.get<double>();
          EXPECT_NEAR(FloatIn(shown), expected, 5e-4 * std::fabs(expected) + 1e-12);
        }
      }
    }

    ExpectLevels(cli["levels1"], state.Sequences[0].Levels);
    ExpectLevels(cli["levels2"], state.Sequences[1].Levels);
    ExpectSignal(cli["waveform1"], "1");
    ExpectSignal(cli["waveform2"], "2");
    if (in.Sequence2.size() < 100) {
      // Short signals are drawn through every sample.
      ExpectSeries(cli["waveform1"], "SignalChart", "Signal1Series");
      ExpectSeries(cli["waveform2"], "SignalChart", "Signal2Series");
    }
    ExpectSeries(cli["spectrum1"], "SpectrumChart", "Spectrum1Series");
    ExpectSeries(cli["spectrum2"], "SpectrumChart", "Spectrum2Series");
  }
}

}  // namespace
