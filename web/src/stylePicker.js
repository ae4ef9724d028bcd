// A list of pen styles that shows each style as a line, as the window's style box does: a button
// with the chosen line, opening a list of the lines to choose from (mouse, finger or keyboard).

import { filled, textOf } from "./texts.js";

const SVG = "http://www.w3.org/2000/svg";

/** A short line in a style, as an inline SVG. */
function sample(style) {
  const svg = document.createElementNS(SVG, "svg");
  svg.setAttribute("viewBox", "0 0 60 8");
  svg.setAttribute("aria-hidden", "true");
  const line = document.createElementNS(SVG, "line");
  for (const [name, value] of [["x1", 2], ["y1", 4], ["x2", 58], ["y2", 4], ["stroke", "currentColor"], ["stroke-width", 2]]) {
    line.setAttribute(name, value);
  }
  if (style.dashes.length) line.setAttribute("stroke-dasharray", style.dashes.map((d) => d * 2).join(" "));
  svg.append(line);
  return svg;
}

export class StylePicker {
  /** In `host`, offering the catalogue's `styles` (each with the name a screen reader says); onChange(key) when the user picks one. */
  constructor(host, styles, onChange) {
    this.styles = styles;
    this.onChange = onChange;
    this.key = styles[0].key;
    this.button = document.createElement("button");
    this.button.type = "button";
    this.button.className = "style-button";
    this.button.setAttribute("aria-haspopup", "listbox");
    this.button.title = textOf("input.style");
    this.list = document.createElement("ul");
    this.list.className = "style-list";
    this.list.setAttribute("role", "listbox");
    this.list.hidden = true;
    this.items = styles.map((style) => {
      const item = document.createElement("li");
      item.setAttribute("role", "option");
      item.dataset.key = style.key;
      item.setAttribute("aria-label", style.name);
      item.append(sample(style));
      item.addEventListener("click", () => this.pick(style.key));
      this.list.append(item);
      return item;
    });
    host.append(this.button, this.list);
    this.button.addEventListener("click", () => (this.list.hidden ? this.open() : this.close()));
    this.button.addEventListener("keydown", (event) => this.keyed(event));
    document.addEventListener("pointerdown", (event) => {
      if (!host.contains(event.target)) this.close();
    });
    this.show();
  }

  get value() {
    return this.key;
  }

  set value(key) {
    if (this.styles.some((style) => style.key === key)) this.key = key;
    this.show();
  }

  show() {
    const style = this.styles.find((s) => s.key === this.key);
    this.button.replaceChildren(sample(style));
    this.button.setAttribute("aria-label", filled("input.styleOf", { style: style.name }));
    this.items.forEach((item) => item.setAttribute("aria-selected", String(item.dataset.key === this.key)));
  }

  open() {
    this.list.hidden = false;
  }

  close() {
    this.list.hidden = true;
  }

  pick(key) {
    this.close();
    this.button.focus();
    if (key === this.key) return;
    this.key = key;
    this.show();
    this.onChange(key);
  }

  /** Up and down step through the styles, as in the window's list; Escape closes it. */
  keyed(event) {
    const at = this.styles.findIndex((s) => s.key === this.key);
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (step) {
      event.preventDefault();
      const next = this.styles[Math.min(Math.max(at + step, 0), this.styles.length - 1)];
      this.pick(next.key);
    } else if (event.key === "Escape") {
      this.close();
    }
  }
}
