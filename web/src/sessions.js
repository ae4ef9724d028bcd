// Sessions on the page: the last inputs kept for the next visit, session files opened, dropped
// and saved, and links, all in the format of the window's session files, which the core reads
// and writes. The page says what the controls hold (state) and takes a session into them
// (apply); this keeps, opens and saves.
import { download } from "./files.js";
import { chooseLanguage } from "./language.js";
import { forgetLink, linkedLanguage, linkedSession, linkTo } from "./links.js";
import { ASIDE_KEY, keep, restore, setAside } from "./stored.js";
import { characterCount, filled, textOf } from "./texts.js";

const $ = (id) => document.getElementById(id);

export class Sessions {
  /**
   * page: {state() (the controls as the core's session state), apply(state) (the controls take
   * it; nothing is recalculated), recalculate(), core() (loads the application layer and
   * resolves to it), loaded() (it, or null while it loads), say(text), fields (the sequence
   * fields), showCount(i), tooLong(i, length), openTest(text) (a class's test file: resolves to
   * the reason it was refused, or null)};
   * catalogue: the core's (its suffix, sizes and notices).
   */
  constructor(page, catalogue) {
    this.page = page;
    this.catalogue = catalogue;
    /** Whether the kept or linked inputs have been taken: until then nothing is kept over them. */
    this.restored = false;
    window.addEventListener("pagehide", () => this.store());
    $("save-session").addEventListener("click", () => this.save());
    $("open-session").addEventListener("click", () => $("session-file").click());
    $("session-file").addEventListener("change", async () => {
      const file = $("session-file").files[0];
      $("session-file").value = "";
      if (file) await this.openFile(file, null);
    });
    document.addEventListener("dragover", (event) => {
      if (event.dataTransfer?.types.includes("Files")) event.preventDefault();
    });
    document.addEventListener("drop", (event) => {
      const file = event.dataTransfer?.files[0];
      if (!file) return;
      event.preventDefault();
      this.openFile(file, page.fields.includes(event.target) ? event.target : null);
    });
    // A link pasted into the address of the open page changes only its fragment.
    window.addEventListener("hashchange", async () => {
      const linked = linkedSession(this.catalogue.maxSessionBytes);
      if (linked === null || !this.restored) return;
      // A link of another language loads the page again in it, the link still in the address.
      const language = linkedLanguage();
      if (language && language !== document.documentElement.lang) {
        chooseLanguage(language);
        location.reload();
        return;
      }
      forgetLink();
      const text = await linked.catch(() => null);
      const tool = await this.core();
      if (text === null) page.say(tool.brokenLinkNotice(""));
      else await this.open(text, (reason) => tool.brokenLinkNotice(reason));
    });
    $("copy-link").addEventListener("click", () => this.copyLink());
  }

  core() {
    return this.page.core();
  }

  /** The application layer, or null while it loads: nothing is kept before it is there. */
  get tool() {
    return this.page.loaded();
  }

  /** Opens a session's text: the controls take it and it is computed; otherwise what `refusal`
   *  makes of its reason is said and nothing changes. */
  async open(text, refusal) {
    const tool = await this.core();
    const read = tool.readSession(text);
    if (read.error !== undefined) {
      this.page.say(refusal(read.error));
      return false;
    }
    this.page.apply(read.state);
    await this.page.recalculate();
    return true;
  }

  /** The session's text, then, while the storage has no room, with the longer sequence left
   *  out, then both: with the sequences each leaves out. */
  *smallerSessions() {
    const state = this.page.state();
    const order = [0, 1].sort((a, b) => state.sequences[b].bits.length - state.sequences[a].bits.length);
    yield { text: this.tool.sessionText(state), left: [] };
    for (const [k, i] of order.entries()) {
      state.sequences[i].bits = "";
      yield { text: this.tool.sessionText(state), left: order.slice(0, k + 1) };
    }
  }

  /** Keeps the inputs for the next visit, once the core is on the page. */
  store() {
    if (!this.restored || !this.tool) return;
    const left = keep(this.smallerSessions());
    // Said where nothing more pressing is: an error of the run stays in view.
    if ((left === null || left.length) && $("message").textContent === "") {
      this.page.say(left === null ? textOf("session.storageRefused") : this.tool.unkeptSequencesNotice(left));
    }
  }

  /** After the charts are on screen: storing a long sequence takes a while. */
  storeSoon() {
    setTimeout(() => this.store(), 100);
  }

  /** The session a link brings, or else the last one kept; a kept one that no longer reads is
   *  passed over. Resolves to what is to be said of a link that could not be taken. */
  async restore() {
    let notice = "";
    const linked = linkedSession(this.catalogue.maxSessionBytes);
    const kept = restore();
    if (linked === null && kept === null) return notice;
    const tool = await this.core();
    if (linked !== null) {
      forgetLink();
      const text = await linked.catch(() => null);
      const read = text === null ? { error: "" } : tool.readSession(text);
      if (read.error === undefined) {
        this.page.apply(read.state);
        return notice;
      }
      notice = tool.brokenLinkNotice(read.error);
    }
    if (kept === null) return notice;
    const read = tool.readSession(kept);
    if (read.error === undefined) {
      this.page.apply(read.state);
      return notice;
    }
    // Kept by a newer page, say: set aside once before the first run keeps over it, and said.
    setAside(kept);
    return [notice, filled("session.keptUnreadable", { reason: read.error, key: ASIDE_KEY })].filter(Boolean).join(" ");
  }

  async save() {
    const tool = await this.core();
    const text = tool.sessionText(this.page.state());
    download(`${textOf("file.session")}${this.catalogue.sessionSuffix}`, new Blob([text], { type: "application/json" }));
  }

  /** A file the learner opens or drops: a session, or on a sequence field a text of bits. */
  async openFile(file, field) {
    const { catalogue, page } = this;
    if (file.size > catalogue.maxSessionBytes) {
      page.say(catalogue.tooLargeFile.replace("{name}", file.name));
      return;
    }
    // Its bytes are read as every edition reads a file: the core's rule.
    const bytes = new Uint8Array(await file.arrayBuffer());
    const tool = await this.core();
    const text = tool.textOfFile(bytes);
    // A class's test opens in «Задания», wherever it is dropped.
    if (file.name.toLowerCase().endsWith(catalogue.testSuffix)) {
      const refused = await page.openTest(text);
      if (refused) page.say(tool.fileNotice(file.name, refused));
      return;
    }
    if (field && !file.name.toLowerCase().endsWith(catalogue.sessionSuffix)) {
      const bits = tool.bitsFileText(text);
      const i = page.fields.indexOf(field);
      const count = characterCount(bits);
      if (count > catalogue.maxLength) {
        page.say(page.tooLong(i, count));
        return;
      }
      field.value = bits;
      page.showCount(i);
      return;
    }
    await this.open(text, (reason) => tool.fileNotice(file.name, reason));
  }

  async copyLink() {
    const tool = await this.core();
    const link = await linkTo(tool.sessionText(this.page.state()));
    if (link === null) {
      this.page.say(textOf("session.linkTooLong"));
      return;
    }
    try {
      await navigator.clipboard.writeText(link);
      this.page.say(textOf("session.linkCopied"));
    } catch {
      this.page.say(link);
    }
  }
}
