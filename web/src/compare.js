// «Сравнить коды…» on the page: sequence 1 under up to six codes ticked, drawn by the core in a
// worker as the window and the report draw it (a signal chart a code, one spectrum chart with a
// legend, one properties table), saved as PDF and its table copied.

import { download } from "./files.js";
import { textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class ComparePanel {
  /** `codes`: the catalogue's codes ({key, text}); `limits`: its compare entry ({most, first,
   *  about}); `compare(keys)` resolves to the worker's {svg, pdf, tsv}, or null when cancelled. */
  constructor(codes, limits, compare) {
    this.limits = limits;
    this.compare = compare;
    this.section = $("compare");
    this.button = $("compare-button");
    this.shown = null;
    this.url = null;
    this.requests = 0;
    $("compare-about").textContent = limits.about;
    this.choices = codes.map((code) => {
      const label = document.createElement("label");
      const box = Object.assign(document.createElement("input"), { type: "checkbox", value: code.key, checked: limits.first.includes(code.key) });
      box.addEventListener("change", () => this.limit());
      label.append(box, ` ${code.text}`);
      $("compare-codes").append(label);
      return box;
    });
    this.limit();
    this.button.addEventListener("click", () => (this.open ? this.close() : this.openPanel()));
    $("compare-run").addEventListener("click", () => this.run());
    $("compare-save").addEventListener("click", () => {
      if (this.shown) download(`${textOf("compare.fileName")}.pdf`, new Blob([this.shown.pdf], { type: "application/pdf" }));
    });
  }

  get open() {
    return !this.section.hidden;
  }

  /** The codes ticked, in the catalogue's order, while the panel is open. */
  get compared() {
    return this.open ? this.choices.filter((box) => box.checked).map((box) => box.value) : [];
  }

  /** The comparison's table as a spreadsheet takes it, or null while none is shown. */
  get tsv() {
    return this.open ? (this.shown?.tsv ?? null) : null;
  }

  /** At most six codes: the others wait while six are ticked. */
  limit() {
    const ticked = this.choices.filter((box) => box.checked).length;
    for (const box of this.choices) box.disabled = !box.checked && ticked >= this.limits.most;
  }

  openPanel() {
    this.section.hidden = false;
    this.button.setAttribute("aria-expanded", "true");
    this.section.scrollIntoView({ block: "nearest" });
    this.run();
  }

  close() {
    this.section.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    ++this.requests;
    this.button.focus();
  }

  /** Sequence 1 under the codes ticked, drawn; the latest request alone is shown. */
  async run() {
    if (!this.open) return;
    const mine = ++this.requests;
    const reply = await this.compare(this.compared);
    if (reply === null || mine !== this.requests) return;
    this.shown = reply;
    if (this.url) URL.revokeObjectURL(this.url);
    this.url = URL.createObjectURL(new Blob([reply.svg], { type: "image/svg+xml" }));
    const figure = $("compare-figure");
    figure.src = this.url;
    figure.alt = textOf("compare.caption");
    $("compare-save").disabled = false;
  }
}
