// «Отчёт…» on the page: the head typed in its dialog, kept with the session, and the report of
// what the page shows written by the core in a worker, as the window writes it, and downloaded.

const $ = (id) => document.getElementById(id);

export class ReportDialog {
  /** `page` gives {head(), setHead(head), write(head)}: the head kept, and the writing. */
  constructor(page) {
    this.page = page;
    this.dialog = $("report-dialog");
    this.fields = { name: $("report-name"), group: $("report-group"), task: $("report-task") };
    $("report-button").addEventListener("click", () => this.show());
    this.dialog.addEventListener("close", () => {
      if (this.dialog.returnValue !== "save") return;
      const head = Object.fromEntries(Object.entries(this.fields).map(([key, field]) => [key, field.value.trim()]));
      this.page.write(Object.values(head).some((text) => text !== "") ? head : null);
    });
  }

  show() {
    const head = this.page.head() ?? {};
    for (const [key, field] of Object.entries(this.fields)) field.value = head[key] ?? "";
    this.dialog.returnValue = "";
    this.dialog.showModal();
    this.fields.name.focus();
  }
}
