// The two charts: uPlot canvases with the window's ways of exploring them (wheel zoom, drag to
// pan, double-click back, a readout under the cursor or a tapped finger) and its menu. The pens
// come from the page's controls; the points, and what the readout and the fit say, from the
// core.
import uPlot from "uplot";

/** A press this long on a touch screen opens the chart's menu, as a right-click does. */
const LONG_PRESS_MS = 500;

/** Two signals, each with its own sorted x, on one x axis: nulls where a signal has no point. */
export function alignOnX([first, second]) {
  const xs = [];
  const ys = [[], []];
  let i = 0;
  let j = 0;
  while (i < first.x.length || j < second.x.length) {
    const a = i < first.x.length ? first.x[i] : Infinity;
    const b = j < second.x.length ? second.x[j] : Infinity;
    const x = Math.min(a, b);
    xs.push(x);
    ys[0].push(a === x ? first.y[i++] : null);
    ys[1].push(b === x ? second.y[j++] : null);
  }
  return [xs, ...ys];
}

/** A pen as uPlot draws it: dashes in pen widths, scaled to the width as the window's pens are. */
function dashOf(pen) {
  return pen.dashes.length ? pen.dashes.map((length) => length * pen.width) : undefined;
}

/** An axis' tick labels with a point, whatever the browser's language: as every readout and file
 *  writes numbers, and as the window's axes do (uPlot's own would follow the language, «0,8»). */
export function axisNumbers(u, splits) {
  return splits.map((value) => (value == null ? "" : String(Number(value.toPrecision(12)))));
}

/** A colour "#rrggbb" with an alpha. */
function translucent(colour, alpha) {
  const value = parseInt(colour.slice(1), 16);
  return `rgba(${value >> 16}, ${(value >> 8) & 255}, ${value & 255}, ${alpha})`;
}

/** Shades each theory's band, beneath the axes' grid and every curve. */
function theoryBands(chart) {
  return {
    hooks: {
      drawClear: (u) => {
        if (!chart.theoryShown) return;
        const { ctx } = u;
        const xs = u.data[0];
        ctx.save();
        ctx.beginPath();
        ctx.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
        ctx.clip();
        chart.theory.forEach((curve, i) => {
          if (!curve.low.length) return;
          ctx.beginPath();
          for (let k = 0; k < xs.length; ++k) {
            const x = u.valToPos(xs[k], "x", true);
            const y = u.valToPos(curve.high[k], "y", true);
            if (k === 0) ctx.moveTo(x, y);
            else ctx.lineTo(x, y);
          }
          for (let k = xs.length - 1; k >= 0; --k) ctx.lineTo(u.valToPos(xs[k], "x", true), u.valToPos(curve.low[k], "y", true));
          ctx.closePath();
          ctx.fillStyle = translucent(chart.pens[i].colour, chart.colours.bandAlpha / 255);
          ctx.fill();
        });
        ctx.restore();
      },
    },
  };
}

/** What a channel received, thinly beneath the sent signals and the grid: each sequence's
 *  {x, y} in its pen's colour, made light. */
function receivedUnderneath(chart) {
  return {
    hooks: {
      drawClear: (u) => {
        if (!chart.received) return;
        const { ctx } = u;
        ctx.save();
        ctx.beginPath();
        ctx.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
        ctx.clip();
        ctx.lineWidth = devicePixelRatio;
        chart.received.forEach(({ x, y }, i) => {
          if (!x.length) return;
          ctx.beginPath();
          for (let k = 0; k < x.length; ++k) {
            const px = u.valToPos(x[k], "x", true);
            const py = u.valToPos(y[k], "y", true);
            if (k === 0) ctx.moveTo(px, py);
            else ctx.lineTo(px, py);
          }
          ctx.strokeStyle = translucent(chart.pens[i].colour, chart.colours.receivedAlpha / 255);
          ctx.stroke();
        });
        ctx.restore();
      },
    },
  };
}

/** A step's lit bits beneath the curves, and the B and V inside the substitutions' pulses above
 *  them: chart.lit {from, to} (null for none), chart.onMarks(lower, upper) the marks in view,
 *  chart.stepLook the catalogue's steps. */
function stepsShown(chart) {
  const clipped = (u, draw) => {
    const { ctx } = u;
    ctx.save();
    ctx.beginPath();
    ctx.rect(u.bbox.left, u.bbox.top, u.bbox.width, u.bbox.height);
    ctx.clip();
    draw(ctx);
    ctx.restore();
  };
  return {
    hooks: {
      drawClear: (u) => {
        if (!chart.lit || !chart.stepLook) return;
        clipped(u, (ctx) => {
          const from = u.valToPos(chart.lit.from, "x", true);
          const to = u.valToPos(chart.lit.to, "x", true);
          ctx.fillStyle = translucent(chart.stepLook.litColour, chart.stepLook.litAlpha / 255);
          ctx.fillRect(from, u.bbox.top, to - from, u.bbox.height);
        });
      },
      draw: (u) => {
        const look = chart.stepLook;
        const marks = look && chart.onMarks?.(u.scales.x.min, u.scales.x.max);
        if (!marks?.length) return;
        clipped(u, (ctx) => {
          ctx.fillStyle = look.markColour;
          ctx.font = `bold ${11 * devicePixelRatio}px sans-serif`;
          ctx.textAlign = "center";
          const gap = look.markGap * devicePixelRatio;
          for (const { t, level, mark } of marks) {
            // Inside the pulse, under its top or over its bottom: a short chart has no room beyond.
            ctx.textBaseline = level > 0 ? "top" : "bottom";
            const y = u.valToPos(level, "y", true) + (level > 0 ? gap : -gap);
            ctx.fillText(mark, u.valToPos(t, "x", true), y);
          }
        });
      },
    },
  };
}

/** A step count beyond any chart's keys: Home and End go to the first and the last. */
const KEYS_BEYOND = 2 ** 40;

/** The label sits this far right of and below the cursor, so that the pointer does not hide it. */
const READOUT_OFFSET = 14;

/** Under the cursor: a thin line at the key the readout speaks of, and the readout's lines, each
 *  in the colour of the sequence it speaks of, in a label kept inside the plot. */
function readingOut(chart) {
  let line = null;
  let label = null;
  return {
    hooks: {
      init: (u) => {
        line = document.createElement("div");
        line.className = "readout-line";
        label = document.createElement("div");
        label.className = "readout";
        u.over.append(line, label);
      },
      setCursor: (u) => {
        const { left, top } = u.cursor;
        // The keyboard names its key; the mouse's is where it is.
        const key = chart.keyboardKey ?? (left == null || left < 0 ? null : u.posToVal(left, "x"));
        chart.keyboardKey = null;
        const readout = key === null ? null : chart.onReadout?.(chart, key);
        chart.readoutKey = readout?.cursor ?? null;
        line.hidden = label.hidden = !readout;
        if (!readout) return;
        label.replaceChildren(
          ...readout.lines.map(({ text, sequence }) => {
            const row = document.createElement("div");
            row.textContent = text;
            if (sequence >= 0) row.style.color = chart.pens[sequence].colour;
            return row;
          }),
        );
        line.style.left = `${u.valToPos(readout.cursor, "x")}px`;
        const { clientWidth: width, clientHeight: height } = u.over;
        const x = left + READOUT_OFFSET + label.offsetWidth > width ? left - READOUT_OFFSET - label.offsetWidth : left + READOUT_OFFSET;
        const y = top + READOUT_OFFSET + label.offsetHeight > height ? top - READOUT_OFFSET - label.offsetHeight : top + READOUT_OFFSET;
        label.style.left = `${Math.max(0, x)}px`;
        label.style.top = `${Math.max(0, y)}px`;
      },
    },
  };
}

/** Wheel zoom about the cursor and drag to pan, on the x axis; a double-click goes back; a tap
 *  shows the readout; a right-click or a long press asks for the menu. */
function exploring(chart) {
  return {
    hooks: {
      ready: (u) => {
        const over = u.over;
        over.addEventListener("wheel", (event) => {
          event.preventDefault();
          const { min, max } = u.scales.x;
          const at = u.posToVal(event.offsetX, "x");
          const factor = event.deltaY < 0 ? chart.wheelZoomFactor : 1 / chart.wheelZoomFactor;
          u.setScale("x", { min: at - (at - min) * factor, max: at + (max - at) * factor });
        });
        let drag = null;
        over.addEventListener("mousedown", (event) => {
          if (event.button === 0) drag = { x: event.clientX, min: u.scales.x.min, max: u.scales.x.max };
        });
        window.addEventListener("mousemove", (event) => {
          if (!drag) return;
          const perPixel = (drag.max - drag.min) / u.over.clientWidth;
          const shift = (event.clientX - drag.x) * perPixel;
          u.setScale("x", { min: drag.min - shift, max: drag.max - shift });
        });
        window.addEventListener("mouseup", () => (drag = null));
        over.addEventListener("dblclick", () => chart.restoreView());
        over.addEventListener("contextmenu", (event) => {
          event.preventDefault();
          chart.onMenu?.(chart, event.clientX, event.clientY);
        });
        // A finger: the readout where it touches, the menu where it stays.
        let press = null;
        over.addEventListener("pointerdown", (event) => {
          if (event.pointerType === "mouse") return;
          const box = over.getBoundingClientRect();
          u.setCursor({ left: event.clientX - box.left, top: event.clientY - box.top });
          const at = { x: event.clientX, y: event.clientY };
          press = { at, timer: setTimeout(() => chart.onMenu?.(chart, at.x, at.y), LONG_PRESS_MS) };
        });
        const release = (event) => {
          if (!press) return;
          if (event.type === "pointermove" && Math.hypot(event.clientX - press.at.x, event.clientY - press.at.y) < 10) return;
          clearTimeout(press.timer);
          press = null;
        };
        for (const type of ["pointerup", "pointercancel", "pointermove"]) over.addEventListener(type, release);
      },
    },
  };
}

export class Chart {
  /**
   * A chart ("signal" or "spectrum", the core's name for it) in the element `id`: `xLabel` names
   * its axis, `valueRange` and `designX` are its design view. onScale(chart) follows the x range;
   * onReadout(chart, key) and onFit(chart, min, max) say what the chart shows under a cursor and
   * the value range that fits the keys in view (each null for nothing).
   */
  constructor(id, { kind, xLabel, valueRange, onScale }) {
    this.id = id;
    this.kind = kind;
    this.element = document.getElementById(id);
    this.xLabel = xLabel;
    this.valueRange = valueRange;
    this.onScale = onScale;
    this.onMenu = null;
    this.onReadout = null;
    this.onFit = null;
    this.plot = null;
    this.designX = { min: 0, max: 1 };
    /** The spectrum chart's theory: each sequence's {amplitude, low, high}, and whether it shows;
     *  theoryDashes draw it. */
    this.theory = null;
    this.theoryShown = false;
    /** What the legend calls each sequence's curve and its theory (the catalogue's). */
    this.curveNames = [];
    this.theoryDashes = [];
    this.pens = [];
    /** What a notch of the wheel leaves of the x range (the catalogue's). */
    this.wheelZoomFactor = 1;
    /** The catalogue's grid colour and the theory band's alpha (of 255). */
    this.colours = { gridColour: "#000", bandAlpha: 0, receivedAlpha: 0 };
    // The keyboard's way to the menu: the menu key, or Shift+F10, on the focused chart.
    /** Where the readout stands, and where the keyboard puts it next. */
    this.readoutKey = null;
    this.keyboardKey = null;
    /** onStep(chart, from, steps, min, max): the key the keyboard's readout goes to, or null
     *  (or a promise of it). */
    this.onStep = null;
    this.stepping = Promise.resolve();
    this.element.addEventListener("keydown", (event) => {
      if (event.key === "ContextMenu" || (event.shiftKey && event.key === "F10")) {
        event.preventDefault();
        const box = this.element.getBoundingClientRect();
        this.onMenu?.(this, box.left + box.width / 2, box.top + box.height / 3);
        return;
      }
      // Left and Right step the readout along the core's keys, Home and End to the view's ends.
      const steps = { ArrowLeft: -1, ArrowRight: 1, Home: -KEYS_BEYOND, End: KEYS_BEYOND }[event.key];
      if (!steps || !this.plot) return;
      event.preventDefault();
      // One step after another: a step may wait for the core, and each starts where the last
      // one left the readout.
      this.stepping = this.stepping.then(async () => {
        if (!this.plot) return;
        const { min, max } = this.plot.scales.x;
        const key = await this.onStep?.(this, this.readoutKey, steps, min, max);
        if (key == null) return;
        this.keyboardKey = key;
        this.plot.setCursor({ left: this.plot.valToPos(key, "x"), top: this.plot.over.clientHeight / 2 });
      });
    });
    this.element.addEventListener("blur", () => this.plot?.setCursor({ left: -10, top: -10 }));
  }

  /** The curves the chart draws: its own, and the theory's while it shows. */
  series(data) {
    if (!this.theoryShown || !this.theory) return data;
    const gap = new Array(data[0].length).fill(null);
    return [...data, ...this.theory.map((curve) => (curve.amplitude.length ? curve.amplitude : gap))];
  }

  options(pens, grid) {
    this.pens = pens;
    // The page's own font on the axes: uPlot's default (system-ui) costs a font lookup of its own.
    const font = `12px ${getComputedStyle(this.element).fontFamily}`;
    const axis = { stroke: "#000", font, labelFont: `bold ${font}`, grid: { show: grid, stroke: this.colours.gridColour }, ticks: { show: true }, values: axisNumbers };
    return {
      width: this.element.clientWidth,
      height: this.plotHeight,
      // The readout draws its own line, at the key it speaks of.
      cursor: { drag: { x: false, y: false }, points: { show: false }, x: false, y: false },
      scales: { x: { time: false }, y: { range: () => [this.yRange.min, this.yRange.max] } },
      axes: [{ ...axis, label: this.xLabel }, axis],
      // The legend names the curves; the readout says their values.
      legend: { live: false },
      series: [
        { label: this.xLabel },
        ...pens.map((pen, i) => ({
          label: this.curveNames[i].line,
          stroke: pen.colour,
          width: pen.width,
          dash: dashOf(pen),
          spanGaps: true,
          points: { show: false },
        })),
        ...(this.theoryShown && this.theory
          ? pens.map((pen, i) => ({
              label: this.curveNames[i].theory,
              stroke: pen.colour,
              width: 1,
              dash: this.theoryDashes,
              spanGaps: true,
              points: { show: false },
            }))
          : []),
      ],
      hooks: {
        setScale: [(u, key) => key === "x" && this.onScale?.(this)],
      },
      plugins: [exploring(this), theoryBands(this), receivedUnderneath(this), stepsShown(this), readingOut(this)],
    };
  }

  /** Draws `data` afresh in its design view. A chart drawn with the same pens, grid and
   *  curves takes the new data in place: making a chart costs many times more. */
  show(data, designX, pens, grid) {
    this.designX = designX;
    this.data = data;
    this.yRange = { min: this.valueRange[0], max: this.valueRange[1] };
    if (this.plot && this.look === this.lookOf(pens, grid)) {
      this.plot.setData(this.series(data));
    } else {
      this.create(pens, grid);
    }
    this.plot.setScale("x", { ...designX });
  }

  /** What the chart's options are made of. */
  lookOf(pens, grid) {
    return JSON.stringify({ pens, grid, theory: this.theoryShown && Boolean(this.theory), names: this.curveNames });
  }

  create(pens, grid) {
    this.plot?.destroy();
    this.element.textContent = "";
    this.look = this.lookOf(pens, grid);
    this.plot = new uPlot(this.options(pens, grid), this.series(this.data), this.element);
  }

  /** New points for the range shown (a zoomed signal's finer samples). */
  refill(data) {
    this.data = data;
    this.plot?.setData(this.series(data), false);
  }

  /** The bits a step lit, {from, to}, or null for none. */
  showLit(lit) {
    this.lit = lit;
    this.plot?.redraw(false, false);
  }

  /** What a channel received, drawn beneath the curves: [{x, y}, {x, y}], or null for none. */
  showReceived(received) {
    this.received = received;
    this.plot?.redraw(false, false);
  }

  /** Colours, dashes, widths, the grid or the theory changed: the chart is drawn again with what
   *  it shows. */
  restyle(pens, grid) {
    if (!this.plot) return;
    const { min, max } = this.plot.scales.x;
    this.create(pens, grid);
    this.plot.setScale("x", { min, max });
  }

  /** The readout says again what is under the cursor (what says it may have come since). */
  refreshReadout() {
    const cursor = this.plot?.cursor;
    if (cursor && cursor.left >= 0) this.plot.setCursor({ left: cursor.left, top: cursor.top });
  }

  restoreView() {
    if (!this.plot) return;
    this.yRange = { min: this.valueRange[0], max: this.valueRange[1] };
    this.plot.setScale("x", { ...this.designX });
  }

  fitVertical() {
    if (!this.plot) return;
    const { min, max } = this.plot.scales.x;
    const fitted = this.onFit?.(this, min, max);
    if (!fitted) return;
    this.yRange = fitted;
    this.plot.setScale("y", fitted);
  }

  resize() {
    this.plot?.setSize({ width: this.element.clientWidth, height: this.plotHeight });
  }

  /** The plot's height, as the style sheet keeps room for it. */
  get plotHeight() {
    return parseFloat(getComputedStyle(this.element).getPropertyValue("--plot-height"));
  }

  get xRange() {
    return this.plot ? { min: this.plot.scales.x.min, max: this.plot.scales.x.max } : null;
  }
}
