// What the page puts into a sequence field in place of the learner's text (the default pattern,
// «Произвольно», a copied coded form, a shown solution): said beside the message line with
// «Вернуть», and taken back by Ctrl+Z in the field too. The core keeps the record and says it;
// this puts texts into the fields and back.

const $ = (id) => document.getElementById(id);

export class ReplacedNotice {
  /** fields: the two sequence fields; core(): resolves to the page's core; code1: {get(),
   *  set(number)} of sequence 1's code, by its number; changed(i): a field's text changed by
   *  the page (its counter follows). */
  constructor(fields, core, code1, changed) {
    this.fields = fields;
    this.core = core;
    this.code1 = code1;
    this.changed = changed;
    this.record = null;
    /** Whether the page itself is changing a field: its input event is not the learner's. */
    this.replacing = false;
    $("replaced-undo").addEventListener("click", () => this.putBack());
    $("replaced-close").addEventListener("click", () => {
      this.record?.clear();
      this.show();
    });
    fields.forEach((field, i) => {
      field.addEventListener("input", () => {
        if (this.replacing || !this.record) return;
        this.record.forget(i);
        this.show();
      });
      // Ctrl+Z by the key's place, so that a Russian layout's «я» undoes too.
      field.addEventListener("keydown", (event) => {
        if (event.code !== "KeyZ" || !(event.ctrlKey || event.metaKey) || event.shiftKey) return;
        if (!this.record?.kept().some((kept) => kept.field === i)) return;
        event.preventDefault();
        this.putBack(i);
      });
    });
  }

  /** Field i takes `text` in place of what it holds, for `why` ("default", "random", "form" or
   *  "solution"); a solution also names the code it sets (`code`, a number). The text is in the
   *  field at once; what it replaced is kept and said once the core is there. */
  replace(i, text, why, code = 0) {
    const field = this.fields[i];
    const before = field.value;
    const codeBefore = why === "solution" && code > 0 ? this.code1.get() : 0;
    if (before === text && !codeBefore) return;
    this.put(i, text);
    if (codeBefore) this.code1.set(code);
    return this.core().then((tool) => {
      this.record ??= new tool.Replacements();
      this.record.add(i, before, text, why, codeBefore);
      this.show();
    });
  }

  put(i, text) {
    this.replacing = true;
    this.fields[i].value = text;
    this.fields[i].dispatchEvent(new Event("input"));
    this.replacing = false;
    this.changed(i);
  }

  /** «Вернуть», or Ctrl+Z in field `only`: the learner's texts, and code, as they were. */
  putBack(only = null) {
    if (!this.record) return;
    for (const kept of this.record.kept()) {
      if (only !== null && kept.field !== only) continue;
      this.put(kept.field, kept.before);
      if (kept.code > 0) this.code1.set(kept.code);
      this.record.forget(kept.field);
    }
    this.show();
  }

  show() {
    const notice = this.record?.notice() ?? "";
    $("replaced-text").textContent = notice;
    $("replaced").hidden = notice === "";
  }
}
