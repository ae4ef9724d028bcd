// «Соглашения…» on the page: the conventions each sequence's code is sent by, chosen in one
// dialog built from the catalogue's list. The page keeps them as the core's "name=value,…" lists,
// which the runs, the sessions and the links carry as they are.

import { filled } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class ConventionsDialog {
  /** kinds: the catalogue's conventions; defaults: the list of their first values; changed(i) is
   *  called when sequence i's list was applied with another value. */
  constructor(kinds, defaults, changed) {
    this.kinds = kinds;
    this.defaults = defaults;
    this.lists = [defaults, defaults];
    this.changed = changed;
    this.dialog = $("conventions-dialog");
    this.which = 0;
    this.opener = null;
    const rows = $("conventions-rows");
    this.choices = kinds.map((kind) => {
      const label = document.createElement("label");
      const caption = document.createElement("span");
      caption.textContent = kind.caption;
      const select = document.createElement("select");
      select.id = `convention-${kind.key}`;
      kind.values.forEach((value, v) => select.add(new Option(kind.valueTexts[v], value)));
      label.append(caption, select);
      rows.append(label);
      return select;
    });
    $("conventions-defaults").addEventListener("click", () => this.showList(this.defaults));
    this.dialog.addEventListener("close", () => {
      if (this.dialog.returnValue === "apply") {
        const list = this.kinds.map((kind, k) => `${kind.key}=${this.choices[k].value}`).join(",");
        if (list !== this.lists[this.which]) {
          this.lists[this.which] = list;
          this.changed(this.which);
        }
      }
      this.opener?.focus();
    });
    [0, 1].forEach((i) => $(`conventions${i + 1}`).addEventListener("click", (event) => this.open(i, event.currentTarget)));
  }

  /** Sequence i's list, as a run and a session take it. */
  list(i) {
    return this.lists[i];
  }

  /** A session's lists, taken without a change. */
  take(lists) {
    this.lists = lists.map((list) => list ?? this.defaults);
  }

  /** Sequence i's conventions as a session keeps them: {name: value}. */
  record(i) {
    return Object.fromEntries(this.lists[i].split(",").filter(Boolean).map((pair) => pair.split("=")));
  }

  /** A session's records taken, each as the list a run takes, in the catalogue's order. */
  takeRecords(records) {
    this.take(records.map((record) => (record ? this.kinds.map((kind) => `${kind.key}=${record[kind.key] ?? kind.values[0]}`).join(",") : null)));
  }

  open(i, opener) {
    this.which = i;
    this.opener = opener;
    $("conventions-title").textContent = filled("conventions.title", { number: i + 1 });
    this.showList(this.lists[i]);
    this.dialog.returnValue = "";
    this.dialog.showModal();
    this.choices[0].focus();
  }

  showList(list) {
    const values = Object.fromEntries(list.split(",").map((pair) => pair.split("=")));
    this.kinds.forEach((kind, k) => (this.choices[k].value = values[kind.key] ?? kind.values[0]));
  }
}
