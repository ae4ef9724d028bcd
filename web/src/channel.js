// «Канал» on the page: the channel's fields, each sequence's eye and counts, and the error rate
// against Eb/N0. The numbers, the eye's pixels and the texts come from the core in the first
// worker, which keeps the last recalculation; this draws them and says what the fields lack.
import uPlot from "uplot";
import { axisNumbers } from "./charts.js";
import { filled, textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class ChannelPanel {
  /** `settings` is the catalogue's channel entry (the form's first values, its ranges and sizes);
   *  ask(message) sends a message to the first worker
   *  and resolves to its reply (null when cancelled); run() says what the page shows: {view:
   *  the signal chart's {lower, upper, width}, colours: the pens', codes: the codes' texts}, or
   *  null before a run; onReceived(received) hands the received signals to the signal chart
   *  (null for none); sliderValue(typed) resolves to where the Eb/N0 slider goes for a typed
   *  value, the core's rule (null: it stays). */
  constructor(settings, ask, run, onReceived, sliderValue) {
    this.settings = settings;
    this.ask = ask;
    this.run = run;
    this.onReceived = onReceived;
    this.sliderValue = sliderValue;
    this.section = $("channel");
    this.button = $("channel-button");
    this.ber = null;
    /** The last reply shown: its sequences stay when the fields stop reading. */
    this.shown = null;
    /** Each reply answers the latest request only. */
    this.requests = 0;
    this.setUp();
  }

  get open() {
    return !this.section.hidden;
  }

  setUp() {
    const t = this.settings;
    $("cutoff").value = t.cutoff;
    $("ebn0").value = t.ebn0Value;
    $("seed").value = t.seedValue;
    const [low, high, step] = t.sliderRange;
    Object.assign($("ebn0-slider"), { min: low, max: high, step, value: Number(t.ebn0Value) });
    const [columns, rows] = t.eyeSize;
    for (const canvas of [$("eye1"), $("eye2")]) Object.assign(canvas, { width: columns, height: rows });

    this.button.addEventListener("click", () => (this.open ? this.close() : this.openPanel()));
    for (const id of ["limited", "noisy"]) $(id).addEventListener("change", () => this.pass());
    for (const id of ["cutoff", "seed"]) $(id).addEventListener("change", () => this.pass());
    $("ebn0").addEventListener("change", () => this.pass());
    // A long sequence passes once the slider is let go; the field follows it as it moves.
    $("ebn0-slider").addEventListener("input", () => ($("ebn0").value = $("ebn0-slider").value));
    $("ebn0-slider").addEventListener("change", () => this.pass());
    $("show-received").addEventListener("change", () => this.showReceived());
    // Enter in a field of the panel passes the channel, not a whole recalculation.
    this.section.addEventListener("keydown", (event) => {
      if (event.key !== "Enter" || !(event.target instanceof HTMLInputElement)) return;
      event.preventDefault();
      this.pass();
    });
  }

  openPanel({ scroll = true } = {}) {
    this.section.hidden = false;
    this.button.setAttribute("aria-expanded", "true");
    this.pass();
    if (scroll) this.section.scrollIntoView({ block: "nearest" });
  }

  close() {
    this.section.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    this.shown = null;
    ++this.requests;
    this.onReceived(null);
    this.ask({ kind: "closeChannel" });
  }

  /** The fields and the panel take a session's {shown, limited, cutoff, noisy, ebn0, seed};
   *  nothing passes until the next run. */
  setForm({ shown, limited, cutoff, noisy, ebn0, seed }) {
    $("limited").checked = limited;
    $("cutoff").value = cutoff;
    $("noisy").checked = noisy;
    $("ebn0").value = ebn0;
    $("seed").value = seed;
    this.follow(ebn0);
    if (shown && !this.open) this.openPanel({ scroll: false });
    if (!shown && this.open) this.close();
  }

  /** The slider follows a typed value it can show. */
  async follow(typed) {
    const db = await this.sliderValue(typed);
    if (db !== null) $("ebn0-slider").value = db;
  }

  /** The pens' new colours: the eyes and the error rate's chart repainted in them, the channel
   *  not passed again (a colour is no input of it). */
  async recolour(colours) {
    if (!this.shown) return;
    this.colours = colours;
    const mine = this.requests;
    const reply = await this.ask({ kind: "eyes", colours });
    if (reply === null || mine !== this.requests || !this.shown) return;
    reply.eyes.forEach((eye, i) => (this.shown.sequences[i].eye = eye));
    this.draw();
    // Counts the repaints, for the tests that wait on them.
    document.body.dataset.recoloured = String(Number(document.body.dataset.recoloured ?? 0) + 1);
  }

  form() {
    return {
      limited: $("limited").checked,
      cutoff: $("cutoff").value,
      noisy: $("noisy").checked,
      ebn0: $("ebn0").value,
      seed: $("seed").value,
    };
  }

  /** Both sequences of the run shown through the channel the fields set, when the panel is
   *  open. Resolves when shown. */
  async pass() {
    const run = this.open ? this.run() : null;
    if (!run) return;
    const { view, colours } = run;
    this.colours = colours;
    this.codes = run.codes;
    const form = this.form();
    // The slider follows what was typed, however the pass was asked for.
    this.follow(form.ebn0);
    $("cutoff").disabled = !form.limited;
    $("ebn0").disabled = $("ebn0-slider").disabled = !form.noisy;
    const mine = ++this.requests;
    document.body.classList.add("busy");
    const reply = await this.ask({ kind: "channel", form, colours, ...view });
    document.body.classList.remove("busy");
    if (reply === null || mine !== this.requests || !this.open) return;
    const { channel, received } = reply;
    // Fields that do not read leave what the last ones showed, and say why.
    $("channel-notice").textContent = channel.notice;
    if (!channel.sequences) return;
    this.shown = { sequences: channel.sequences, rateChart: channel.rateChart, received, countsTsv: channel.countsTsv };
    this.draw();
    this.showReceived();
    // Counts the channels shown, for the tests that wait on them.
    document.body.dataset.channel = String(Number(document.body.dataset.channel ?? 0) + 1);
  }

  /** The chart's view changed: the received signals for it come with the sent ones. */
  refill(received) {
    if (!this.shown) return;
    this.shown.received = received;
    this.showReceived();
  }

  showReceived() {
    this.onReceived(this.shown && $("show-received").checked ? this.shown.received : null);
  }

  /** Both sequences' counts as a spreadsheet takes them, or null while none are shown. */
  get countsTsv() {
    return this.shown?.countsTsv ?? null;
  }

  draw() {
    const { sequences } = this.shown;
    sequences.forEach((sequence, i) => {
      const canvas = $(`eye${i + 1}`);
      const context = canvas.getContext("2d");
      context.clearRect(0, 0, canvas.width, canvas.height);
      context.putImageData(new ImageData(sequence.eye, canvas.width, canvas.height), 0, 0);
      const title = filled("channel.eye", { number: i + 1, code: this.codes[i] });
      $(`eye-title${i + 1}`).textContent = title;
      canvas.setAttribute("aria-label", title);
      $(`channel-counts${i + 1}`).textContent = sequence.counts.join("\n");
    });
    this.drawBer(this.shown.rateChart);
  }

  /** The error-rate chart as the core lays it out: its series (each sequence's theory as a
   *  dashed line, what was measured as discs), axes and ticks, in the pens' colours. */
  drawBer(chart) {
    // One x axis for every series: each has a point only where its rate is above 0.
    const xs = [...new Set(chart.series.flatMap((series) => series.x))].sort((a, b) => a - b);
    const data = [xs, ...chart.series.map((series) => {
      const at = new Map(series.x.map((x, k) => [x, series.y[k]]));
      return xs.map((x) => at.get(x) ?? null);
    })];
    const element = $("ber-chart");
    const colours = this.colours;
    const look = JSON.stringify(colours);
    if (this.ber && this.berLook === look) {
      this.ber.setData(data);
      return;
    }
    this.ber?.destroy();
    this.berLook = look;
    const font = `12px ${getComputedStyle(element).fontFamily}`;
    const axis = { stroke: "#000", font, labelFont: `bold ${font}`, grid: { stroke: this.settings.gridColour } };
    const series = chart.series.map((line) => {
      const colour = colours[line.sequence];
      return line.lineWidth > 0
        ? { label: line.name, stroke: colour, width: line.lineWidth, dash: line.dashes.map((d) => d * line.lineWidth), spanGaps: true, points: { show: false } }
        : { label: line.name, stroke: colour, width: 0, paths: () => null, points: { show: true, size: line.discSize, fill: colour, stroke: colour } };
    });
    const [xLow, xHigh] = chart.x;
    const [yLow, yHigh] = chart.y;
    this.ber = new uPlot(
      {
        width: element.clientWidth,
        height: 240,
        scales: { x: { time: false, range: () => [xLow, xHigh] }, y: { distr: 3, range: () => [yLow, yHigh] } },
        axes: [
          { ...axis, label: chart.xLabel, values: axisNumbers },
          // The core's ticks: a line and a label a decade.
          { ...axis, size: 60, splits: () => chart.yTicks.map((tick) => tick.value), values: () => chart.yTicks.map((tick) => tick.label) },
        ],
        cursor: { show: false },
        legend: { show: true, live: false },
        series: [{ label: chart.xLabel }, ...series],
      },
      data,
      element,
    );
  }

  resize() {
    this.ber?.setSize({ width: $("ber-chart").clientWidth, height: 240 });
  }
}
