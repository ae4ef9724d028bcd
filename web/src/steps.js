// «По шагам» on the page: the subject chosen, the walk's caption, lit digits, rule and state, its
// buttons, keys and play; the signal chart lights the step's bits. Every rule and text comes from
// the application layer on the page's thread (tool.Steps); this builds the elements and the
// timer.

import { textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class StepPanel {
  /** loadTool() resolves to the page's core; light(lit, formKey, litIn) shows a step's span on
   *  the signal chart (null for none) and its digits in the coded form `formKey` (litIn(shown)
   *  finds them in its text; none for a line code); shownForm() is the key of the coded form
   *  whose tab shows; look is the catalogue's steps. */
  constructor(loadTool, light, shownForm, look) {
    this.loadTool = loadTool;
    this.shownForm = shownForm;
    this.light = light;
    this.look = look;
    this.section = $("steps");
    this.button = $("step-button");
    this.walk = null;
    this.source = null;
    this.timer = 0;
    $("step-lit").style.background = look.litColour;
    const speeds = $("step-speed");
    look.playSpeeds.forEach((speed) => speeds.add(new Option(String(speed), String(speed))));
    speeds.selectedIndex = look.defaultPlaySpeed;
    this.button.addEventListener("click", () => (this.open ? this.close() : this.openPanel()));
    $("step-subject").addEventListener("change", () => this.start($("step-subject").value));
    for (const [id, move] of [["step-back", "back"], ["step-next", "next"], ["step-whole", "whole"]]) {
      $(id).addEventListener("click", () => {
        this.play(false);
        this.move(move);
      });
    }
    $("step-play").addEventListener("click", () => this.play(!this.timer));
    speeds.addEventListener("change", () => this.timer && this.play(true));
    // The arrows, Home and End walk wherever the focus is in the panel, but in its lists.
    this.section.addEventListener("keydown", (event) => {
      if (event.target instanceof HTMLSelectElement || event.altKey || event.ctrlKey || event.metaKey) return;
      if (!this.walk || !["ArrowLeft", "ArrowRight", "Home", "End"].includes(event.key)) return;
      event.preventDefault();
      this.play(false);
      this.move(event.key);
    });
  }

  get open() {
    return !this.section.hidden;
  }

  async openPanel() {
    this.section.hidden = false;
    this.button.setAttribute("aria-expanded", "true");
    await this.loadTool();
    this.restart();
    this.section.scrollIntoView({ block: "nearest" });
    $("step-walk").focus();
  }

  close() {
    this.play(false);
    this.section.hidden = true;
    this.button.setAttribute("aria-expanded", "false");
    this.light(null, "", null);
    this.button.focus();
  }

  /** A run drawn: its sequences are what the walk goes over. */
  take(run) {
    this.source = run && run.sequences.map((sequence) => ({
      bits: sequence.bits,
      code: sequence.code,
      conventions: sequence.conventions,
      carriedBefore: sequence.carriedBefore ?? 0,
    }));
    if (this.open) this.restart();
  }

  /** The subjects of the last run, the one chosen kept, and its walk from its first step; a first
   *  opening takes the shown tab's coded form. */
  async restart() {
    const tool = await this.loadTool();
    this.play(false);
    if (!this.source) return;
    this.walk ??= new tool.Steps();
    const subjects = $("step-subject");
    const key = subjects.value || this.shownForm?.() || "line1";
    subjects.replaceChildren(...this.walk.take(this.source).map(({ key, name }) => new Option(name, key)));
    subjects.value = key;
    if (subjects.selectedIndex < 0) subjects.selectedIndex = 0;
    this.start(subjects.value);
  }

  start(key) {
    if (!this.walk) return;
    this.play(false);
    const view = this.walk.start(key);
    if (view.error) {
      this.show(null);
      $("step-rule").textContent = view.error;
      return;
    }
    this.show(view);
  }

  move(move) {
    const view = this.walk?.move(move);
    if (view) this.show(view);
  }

  show(view) {
    $("step-caption").textContent = view?.caption ?? "";
    $("step-before").textContent = view?.digits.before ?? "";
    $("step-lit").textContent = view?.digits.lit ?? "";
    $("step-after").textContent = view?.digits.after ?? "";
    $("step-rule").textContent = view?.rule ?? "";
    $("step-state").textContent = view?.state ?? "";
    const cells = view?.register ?? [];
    $("step-register").hidden = cells.length === 0;
    $("step-cells").replaceChildren(
      ...cells.map(({ digit, delay, tapped }) => {
        const cell = document.createElement("span");
        cell.append(digit, Object.assign(document.createElement("small"), { textContent: delay }));
        if (tapped) {
          cell.style.background = this.look.litColour;
          cell.style.fontWeight = "bold";
        }
        return cell;
      }),
    );
    for (const id of ["step-back", "step-next", "step-whole", "step-play"]) $(id).disabled = !view || view.count === 0;
    this.hasNext = Boolean(view?.hasNext);
    const lit = this.open ? (view?.lit ?? null) : null;
    const formKey = this.open ? (view?.formKey ?? "") : "";
    this.light(lit, formKey, (shown) => this.walk.litInShown(shown));
  }

  /** Plays at the chosen speed until the last step, or stops. */
  play(playing) {
    clearInterval(this.timer);
    this.timer = 0;
    if (playing && this.walk) {
      if (!this.hasNext) this.move("first");
      this.timer = setInterval(() => {
        if (!this.hasNext) return this.play(false);
        this.move("next");
      }, 1000 / Number($("step-speed").value));
    }
    $("step-play").textContent = textOf(this.timer ? "step.pause" : "step.play");
  }
}
