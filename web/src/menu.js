// The charts' menu: opened by a right-click, a long press or the menu key on a chart, worked by
// mouse, finger or keyboard, and closed by a choice, Escape, Tab or a press elsewhere.

export class ChartMenu {
  /** On the menu element `menu`, for `charts` (each gets onMenu); actions[name](chart) does the
   *  item whose data-action is that name. */
  constructor(menu, charts, actions) {
    this.menu = menu;
    this.chart = null;
    for (const chart of charts) chart.onMenu = (shown, x, y) => this.open(shown, x, y);
    document.addEventListener("pointerdown", (event) => {
      if (!menu.hidden && !menu.contains(event.target)) this.close();
    });
    // Up and down move between the items, wrapping; Escape and Tab leave the menu.
    menu.addEventListener("keydown", (event) => {
      const items = [...menu.querySelectorAll("button")];
      const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
      if (step) {
        event.preventDefault();
        const at = items.indexOf(document.activeElement);
        items[(at + step + items.length) % items.length].focus();
      } else if (event.key === "Escape" || event.key === "Tab") {
        event.preventDefault();
        this.close({ refocus: true });
      }
    });
    menu.addEventListener("click", (event) => {
      const action = event.target.closest("button")?.dataset.action;
      if (!action || !this.chart) return;
      // A click made with the keyboard (detail 0) returns there.
      this.close({ refocus: event.detail === 0 });
      actions[action](this.chart);
    });
  }

  open(chart, x, y) {
    const { menu } = this;
    this.chart = chart;
    menu.hidden = false;
    // Within the window, wherever the click was.
    const left = Math.min(x, window.innerWidth - menu.offsetWidth - 4);
    const top = Math.min(y, window.innerHeight - menu.offsetHeight - 4);
    menu.style.left = `${Math.max(left, 4) + window.scrollX}px`;
    menu.style.top = `${Math.max(top, 4) + window.scrollY}px`;
    menu.querySelector("button").focus();
  }

  /** Closes the menu; from the keyboard, the focus goes back to its chart. */
  close({ refocus = false } = {}) {
    if (this.menu.hidden) return;
    this.menu.hidden = true;
    if (refocus) this.chart?.element.focus();
  }
}
