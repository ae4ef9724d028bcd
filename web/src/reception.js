// The receiving strip under a coded form: the form as received, sequence 1 as sent and what the
// form's decoder made of it. The core's application layer keeps the errors the learner makes
// and says which digits stand in the columns in view and how each is marked; this draws them,
// a screenful at a time (a form may be a million digits long), and passes on clicks and keys.

const $ = (id) => document.getElementById(id);

export class ReceptionStrip {
  /** `texts`: the catalogue's reception entry (its rates and mark colours); `ready(key)` loads the
   *  core on the page's thread and the run's form of that key, which a button or key pressed
   *  before they are there waits for; `say(text)` says what cannot be done. */
  constructor(texts, ready, say) {
    this.texts = texts;
    this.ready = ready;
    this.say = say;
    this.scroll = $("strip-scroll");
    this.rows = $("strip-rows");
    this.receptions = new Map();
    /** The run each form's reception was last brought up to, the forms that changed since,
     *  and each form's plain text when a run last brought it. */
    this.upTo = new Map();
    this.changed = new Set();
    this.lastForms = new Map();
    this.key = null;
    /** The received digit the keyboard stands on, from 0. */
    this.cursor = 0;
    this.columnWidth = 0;
    $("error-rate").value = texts.defaultPercent;
    this.scroll.addEventListener("scroll", () => this.render());
    this.rows.addEventListener("click", (event) => {
      const digit = event.target.closest("[data-position]");
      if (!digit) return;
      this.cursor = Number(digit.dataset.position) - 1;
      this.act((reception) => reception.toggle(Number(digit.dataset.position)));
    });
    this.scroll.addEventListener("keydown", (event) => this.key && this.onKey(event));
    // Only the cursor's mark changes: a click that focuses the strip must find its digit still
    // there when the button comes up.
    this.scroll.addEventListener("focus", () => this.showCursor());
    this.scroll.addEventListener("blur", () => this.showCursor());
    // The rate as the core reads every number typed, a point or a comma; what it cannot take is
    // said (the page's catch of the core's errors) and nothing is drawn.
    $("random-errors").addEventListener("click", () => {
      this.act((reception) => reception.drawAtRandom(this.tool.errorRateOfPercent($("error-rate").value))).catch((error) => this.say(error.message));
    });
    $("no-errors").addEventListener("click", () => this.act((reception) => reception.clear()));
    new ResizeObserver(() => this.render()).observe(this.scroll);
  }

  /** Each form of a run (those it has brought so far), received from sequence 1, once the core
   *  is on the page. A form's reception is brought up to the run when its strip shows: receiving
   *  all six forms of a long run costs more than the run. A form that changed meanwhile has lost
   *  its errors, as the window's do run by run. */
  show(tool, run) {
    this.tool = tool;
    this.run = run;
    for (const form of run.pages ?? []) {
      const last = this.lastForms.get(form.key);
      if (last !== undefined && last !== form.plain) this.changed.add(form.key);
      this.lastForms.set(form.key, form.plain);
    }
    this.render();
  }

  /** The reception of the form shown, up to the run shown; none while that run has not brought
   *  the form yet. */
  current() {
    const key = this.key;
    const form = this.run?.pages?.find((page) => page.key === key);
    if (form && this.tool && this.upTo.get(key) !== this.run) {
      if (!this.receptions.has(key)) this.receptions.set(key, new this.tool.Reception(key));
      this.receptions.get(key).show(form.plain, this.run.sequences[0].bits, this.changed.has(key));
      this.upTo.set(key, this.run);
      this.changed.delete(key);
    }
    return form && this.upTo.get(key) === this.run ? this.receptions.get(key) : null;
  }

  /** The counts of the strip shown as a spreadsheet takes them, or null while it shows none. */
  countsTsv() {
    return this.current()?.countsTsv() ?? null;
  }

  /** The form whose strip shows, or null for none. */
  select(key) {
    if (key !== this.key) this.cursor = 0;
    this.key = key;
    $("reception").hidden = key === null;
    this.render();
  }

  async act(change) {
    await this.ready(this.key);
    const reception = this.current();
    if (!reception) return;
    change(reception);
    this.render();
  }

  /** Which keys move the cursor, and how far, is the core's rule. A key pressed while the form
   *  shown is still on its way (a tab just chosen) waits for it, in turn with the keys after it,
   *  rather than being lost. */
  onKey(event) {
    const key = event.key;
    // A synthetic event may come without a key: the core takes only text.
    if (typeof key !== "string") return;
    const toggles = key === " " || key === "Enter";
    if (!this.tool || (!toggles && this.tool.stripCursorAfterKey(key, 0, 1, 1) === null)) return;
    event.preventDefault();
    this.keys = (this.keys ?? Promise.resolve()).then(() => this.ready(this.key)).then(() => this.press(key));
  }

  press(key) {
    const reception = this.current();
    if (!reception) return;
    const moved = this.tool.stripCursorAfterKey(key, this.cursor, reception.received(), this.visibleColumns());
    if (moved !== null) {
      this.cursor = moved;
      this.keepCursorInView();
    } else {
      reception.toggle(this.cursor + 1);
    }
    this.render();
  }

  measure() {
    if (this.columnWidth) return this.columnWidth;
    const probe = document.createElement("span");
    probe.className = "strip-digit";
    probe.style.position = "static";
    probe.textContent = "0".repeat(100);
    this.rows.append(probe);
    const width = probe.getBoundingClientRect().width / 100;
    probe.remove();
    if (width > 0) this.columnWidth = width;
    return width || 8;
  }

  visibleColumns() {
    return Math.max(1, Math.floor(this.scroll.clientWidth / this.measure()));
  }

  keepCursorInView() {
    const width = this.measure();
    const first = Math.ceil(this.scroll.scrollLeft / width - 1e-6);
    const wanted = this.tool.stripFirstColumn(this.cursor, first, this.visibleColumns());
    if (wanted !== first) this.scroll.scrollLeft = wanted * width;
  }

  showCursor() {
    const focused = document.activeElement === this.scroll;
    for (const digit of this.rows.querySelectorAll("[data-position]")) {
      digit.classList.toggle("cursor", focused && Number(digit.dataset.position) === this.cursor + 1);
    }
  }

  render() {
    const reception = this.current();
    if (!reception || $("reception").hidden) return;
    const width = this.measure();
    this.rows.style.width = `${reception.columns() * width}px`;
    const first = Math.floor(this.scroll.scrollLeft / width);
    const rows = reception.inView(first, this.visibleColumns() + 2);
    const { markColours } = this.texts;
    const digits = [];
    rows.forEach((row, r) => {
      for (let i = 0; i < row.digits.length; i++) {
        const span = document.createElement("span");
        span.className = "strip-digit";
        span.textContent = row.digits[i];
        span.style.left = `${row.columns[i] * width}px`;
        span.style.top = `${r * 1.25}em`;
        if (markColours[row.marks[i]]) span.style.color = markColours[row.marks[i]];
        span.dataset.mark = String(row.marks[i]);
        if (r === 0) {
          span.dataset.position = String(row.positions[i]);
        } else {
          span.dataset.bit = String(row.positions[i]);
        }
        span.dataset.row = String(r);
        digits.push(span);
      }
    });
    this.rows.replaceChildren(...digits);
    this.showCursor();
    $("strip-captions").replaceChildren(
      ...rows.map((row) => {
        const caption = document.createElement("div");
        caption.textContent = row.caption;
        return caption;
      }),
    );
    $("reception-counts").replaceChildren(
      ...reception.counts().map((line) => {
        const div = document.createElement("div");
        div.textContent = line;
        return div;
      }),
    );
  }
}
