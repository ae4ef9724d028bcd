// Nothing a learner does loses their work or leaves the page stuck, in Debian's Chromium: a link
// that inflates past any session, runs that overlap, a worker that does not load, keys without a
// key, storage that keeps nothing, a kept state that does not read, and a page opened from a
// file.
// Usage: node tests/safety.test.mjs PAGE-FOLDER
import { deflateRawSync } from "node:zlib";
import { join, resolve } from "node:path";
import { randomBits } from "./bits.mjs";
import { drawn, expect, part, pixelsNear, withPage } from "./harness.mjs";

const [folder] = process.argv.slice(2);

const message = (page) => page.evaluate(() => document.getElementById("message").textContent);
const idle = (page) => page.waitForFunction(() => !document.body.classList.contains("busy"), null, { timeout: 180000 });
const stored = (page) => page.evaluate(() => localStorage.getItem("torival.inputs"));

await withPage(folder, async (browser, url) => {
  await part("a link that inflates to 40 MB of brackets", async () => {
    const session = '{"format":"torival-session","version":1,"x":' + "[".repeat(40 << 20);
    const link = deflateRawSync(Buffer.from(session)).toString("base64url");
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.fill("#seq2", "0110");
    await page.click("#recalculate");
    await drawn(page, 2);
    await page.waitForFunction(() => localStorage.getItem("torival.inputs")?.includes('"bits": "0110"'), null, { timeout: 60000 });
    await page.close();
    const linked = await context.newPage();
    await linked.goto(`${url}#session=${link}`);
    await drawn(linked, 1);
    expect((await message(linked)).startsWith("Ссылка повреждена"), `the link is refused: ${await message(linked)}`);
    expect((await linked.inputValue("#seq2")) === "0110", "the kept inputs came back");
    await linked.fill("#seq2", "011011");
    await linked.click("#recalculate");
    await drawn(linked, 2);
    await linked.waitForFunction(() => localStorage.getItem("torival.inputs")?.includes('"bits": "011011"'), null, { timeout: 60000 });
    expect(true, "what is typed after it is kept");
    await context.close();
  });

  await part("a session of nested brackets under the size limit", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    const refused = await page.evaluate(async () => {
      const text = '{"format":"torival-session","version":1,"x":' + "[".repeat(16 << 20 - 0) ;
      const file = new File([text.slice(0, (16 << 20) - 64)], "deep.torival");
      const transfer = new DataTransfer();
      transfer.items.add(file);
      document.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      for (let i = 0; i < 600 && !document.getElementById("message").textContent; i++) await new Promise((r) => setTimeout(r, 50));
      return document.getElementById("message").textContent;
    });
    expect(refused.includes("вложены глубже"), `a dropped file of brackets is refused: ${refused}`);
    await page.close();
  });

  await part("overlapping runs: a double click, and a shorter run after a long one", async () => {
    // A long run's sweep is held in the page until the test lets it go, so that the runs overlap
    // however fast the machine.
    const context = await browser.newContext();
    // It also counts the keyboard's holds that runs take, and the swept parts that came back.
    await context.addInitScript(() => {
      const post = Worker.prototype.postMessage;
      window.held = [];
      window.holding = false;
      window.partsSent = 0;
      window.partsBack = 0;
      window.keyHolds = 0;
      Worker.prototype.postMessage = function (message, transfer) {
        if (message?.kind === "spectra") window.partsSent++;
        if (window.holding && message?.kind === "spectra") {
          window.held.push(() => post.call(this, message, transfer));
          return;
        }
        return post.call(this, message, transfer);
      };
      const handler = Object.getOwnPropertyDescriptor(Worker.prototype, "onmessage");
      Object.defineProperty(Worker.prototype, "onmessage", {
        get() {
          return handler.get.call(this);
        },
        set(take) {
          handler.set.call(this, (event) => {
            if (event.data && "part" in event.data) window.partsBack++;
            take(event);
          });
        },
      });
      const listen = Document.prototype.addEventListener;
      Document.prototype.addEventListener = function (type, listener, options) {
        if (type === "keydown" && options === true) window.keyHolds++;
        return listen.call(this, type, listener, options);
      };
    });
    /** Every part swept, the tasks that draw what they bring run, and no run's dialog left
     *  open: on a loaded machine a few turns of the event loop are not enough for that. */
    const settled = async () => {
      await page.waitForFunction(() => window.partsBack >= window.partsSent);
      await page.evaluate(async () => {
        for (let i = 0; i < 8; i++) await new Promise((resolve) => setTimeout(resolve, 0));
      });
      await page.waitForFunction(() => !document.getElementById("progress").open && !document.body.classList.contains("busy"));
    };
    const release = () =>
      page.evaluate(() => {
        window.holding = false;
        for (const send of window.held.splice(0)) send();
      });
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.evaluate((bits) => {
      const field = document.getElementById("seq1");
      field.value = bits;
      field.dispatchEvent(new Event("input"));
      window.holding = true;
    }, randomBits(1 << 20, 5));
    const holds = await page.evaluate(() => window.keyHolds);
    await page.dblclick("#recalculate");
    // Both runs hold the keyboard while their dialog shows.
    await page.waitForFunction((before) => window.keyHolds >= before + 2, holds);
    await release();
    await settled();
    await page.evaluate(() => (document.getElementById("seq2").value = ""));
    await page.focus("#seq2");
    await page.keyboard.type("110");
    expect((await page.inputValue("#seq2")) === "110", "the keyboard works after a double click on a long run");
    const before = await page.evaluate(() => Number(document.body.dataset.drawn));
    await page.evaluate(() => (window.holding = true));
    await page.click("#recalculate");
    await page.waitForFunction(() => window.held.length > 0);
    // «Произвольно» while the long run sweeps: its short run is drawn first, and the long one,
    // let go after it, is not drawn over it.
    await page.click("#random-bits");
    await drawn(page, before + 1);
    await release();
    await settled();
    const form = await page.evaluate(() => document.getElementById("coded-form").textContent.length);
    expect((await page.inputValue("#seq1")).length === 32, "the field holds the newer run's 32 bits");
    expect(form < 100, `the coded form shown is the newer run's (${form} characters)`);
    const end = await page.evaluate(() => Number(document.body.dataset.drawn));
    expect(end === before + 1, `the older run is not drawn after it (${end - before} drawn)`);
    await context.close();
  });

  await part("keys without a key", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.evaluate(() => {
      for (const id of ["strip-scroll", "seq1"]) document.getElementById(id).dispatchEvent(new KeyboardEvent("keydown", { bubbles: true }));
    });
    await page.waitForTimeout(0);
    expect(!(await message(page)).includes("BindingError"), `nothing is said of them: ${await message(page)}`);
    await page.close();
  });

  for (const [name, route] of [
    ["a worker script that throws", (r) => r.fulfill({ contentType: "text/javascript", body: "throw new Error('broken on purpose');" })],
    ["a worker script missing", (r) => r.fulfill({ status: 404, body: "" })],
    ["its module cut short", null],
  ]) {
    await part(name, async () => {
      const context = await browser.newContext();
      // The workers' module with relaxed SIMD, which the page's own thread never takes.
      let cut = false;
      if (route) await context.route("**/worker.js", route);
      else {
        await context.route("**/torival-fused.wasm", async (r) => {
          cut = true;
          const response = await r.fetch();
          await r.fulfill({ response, body: (await response.body()).subarray(0, 1000) });
        });
      }
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => document.getElementById("message").textContent.startsWith("Расчет прерван") || document.body.dataset.drawn, null, { timeout: 60000 });
      if (!route && !cut) {
        console.log(`skipped: ${name}: this browser's workers take no module with relaxed SIMD`);
        await context.close();
        return;
      }
      await idle(page);
      expect(!(await page.evaluate(() => document.getElementById("progress").open)), `${name}: said, and no progress left open`);
      await page.click("#recalculate");
      await page.waitForFunction(() => document.getElementById("message").textContent.startsWith("Расчет прерван"), null, { timeout: 60000 });
      await idle(page);
      expect(true, `${name}: a run after it starts a fresh worker, and says so again`);
      await context.close();
    });
  }

  await part("storage that keeps nothing", async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException("off", "SecurityError");
      };
    });
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.fill("#seq2", "01");
    await page.click("#recalculate");
    await drawn(page, 2);
    await page.waitForFunction(() => document.getElementById("message").textContent !== "", null, { timeout: 60000 });
    const said = await message(page);
    expect(said.startsWith("Браузер не дает сохранить введенное") && !said.includes("слишком велик"), `what is said is true: ${said}`);
    await context.close();
  });

  await part("a kept state that does not read", async () => {
    const context = await browser.newContext();
    const newer = '{"format":"torival-session","version":7,"seq2":"0110"}';
    await context.addInitScript((text) => {
      if (!sessionStorage.getItem("seeded")) {
        sessionStorage.setItem("seeded", "1");
        localStorage.setItem("torival.inputs", text);
      }
    }, newer);
    const page = await context.newPage();
    await page.goto(url);
    await drawn(page, 1);
    const said = await message(page);
    expect(said.includes("не читаются") && said.includes("torival.inputs.unread"), `said: ${said}`);
    expect((await page.evaluate(() => localStorage.getItem("torival.inputs.unread"))) === newer, "set aside whole");
    await context.close();
  });

  await part("the receiving strip on the page's first open", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.waitForFunction(() => document.querySelectorAll("#strip-rows [data-position]").length > 0, null, { timeout: 60000 });
    expect(true, "the strip shows the first run's form");
    await page.close();
  });

  await part("a typed letter is dropped and said; a pasted one is pointed at", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    await page.fill("#seq2", "");
    await page.focus("#seq2");
    await page.keyboard.type("1a");
    expect((await page.inputValue("#seq2")) === "1", "the letter is dropped");
    expect((await page.locator("#hint2").textContent()) === "Только 0 и 1" && (await page.locator("#hint2").isVisible()), "and said beside the counter");
    await page.waitForFunction(() => document.getElementById("hint2").hidden, null, { timeout: 60000 });
    expect(true, "for a moment");
    await page.evaluate(() => {
      const field = document.getElementById("seq2");
      field.value = "0110111101111111П1";
      field.dispatchEvent(new Event("input"));
    });
    await page.click("#recalculate");
    await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    expect((await message(page)) === "'П' is not a valid integer value", `the design's text: ${await message(page)}`);
    const selected = await page.evaluate(() => {
      const field = document.getElementById("seq2");
      return { focused: document.activeElement === field, text: field.value.slice(field.selectionStart, field.selectionEnd) };
    });
    expect(selected.focused && selected.text === "П", `the character is selected: ${JSON.stringify(selected)}`);
    const said = await page.locator("#hint2").textContent();
    expect(said === "Символ 17 в последовательности 2 — не 0 и не 1", `and its place is said beside its field: ${said}`);
    await page.close();
  });

  await part("what the page puts into a field is said and taken back", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    const long = "1".repeat(4000);
    const notice = () => page.evaluate(() => (document.getElementById("replaced").hidden ? "" : document.getElementById("replaced-text").textContent));
    const setFields = (first, second) =>
      page.evaluate(
        ([a, b]) => {
          for (const [id, value] of [["seq1", a], ["seq2", b]]) {
            const field = document.getElementById(id);
            field.value = value;
            field.dispatchEvent(new Event("input"));
          }
        },
        [first, second],
      );
    // Sequence 1 emptied: both take the default pattern, and sequence 2's 4000 bits come back.
    await setFields("", long);
    await page.click("#recalculate");
    await drawn(page, 2);
    await page.waitForFunction(() => !document.getElementById("replaced").hidden);
    expect((await notice()) === "Последовательность 2 заменена образцом по умолчанию (было 4000 символов).", `said: ${await notice()}`);
    const box = await page.locator("#replaced").boundingBox();
    const pale = await pixelsNear(page, "#replaced", [255, 255, 225], 4);
    expect(pale > (box.width * box.height) / 3, `drawn in its pale yellow over the signal chart (${pale} pixels)`);
    await page.click("#replaced-undo");
    expect((await page.inputValue("#seq2")) === long && (await notice()) === "", "«Вернуть» brings back sequence 2");
    // «Произвольно», taken back by Ctrl+Z in the field.
    await setFields("111000111000111", "01");
    await page.click("#random-bits");
    await drawn(page, 3);
    await page.waitForFunction(() => !document.getElementById("replaced").hidden);
    expect((await notice()).startsWith("Последовательность 1 заменена случайными битами"), `said: ${await notice()}`);
    await page.focus("#seq1");
    await page.keyboard.press("Control+z");
    expect((await page.inputValue("#seq1")) === "111000111000111", "Ctrl+Z in the field brings it back");
    // A copied coded form.
    await setFields("100111010001", long);
    await page.click("#recalculate");
    await drawn(page, 4);
    await page.click("#copy-form");
    await page.waitForFunction(() => !document.getElementById("replaced").hidden);
    expect((await notice()).startsWith("Последовательность 2 заменена кодированной формой"), `said: ${await notice()}`);
    await page.click("#replaced-undo");
    expect((await page.inputValue("#seq2")) === long, "the copy is taken back");
    // Typing ends the notice; nothing lost says nothing.
    await setFields("", "");
    await page.click("#recalculate");
    await drawn(page, 5);
    expect((await notice()) === "", "two empty fields lost nothing");
    await page.close();
  });

  await part("files and characters by the core's one rule", async () => {
    const page = await browser.newPage();
    await page.goto(url);
    await drawn(page, 1);
    // A session saved by a Windows editor as "Unicode" (UTF-16 with its mark) opens as in the
    // window and torival-cli; a bits file's UTF-8 mark is dropped.
    const session = '{"format":"torival-session","version":1,"seq1":"111000111000","seq2":"0110"}';
    const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(session, "utf16le")]);
    await page.setInputFiles("#session-file", { name: "unicode.torival", mimeType: "application/json", buffer: utf16 });
    await page.waitForFunction(() => document.getElementById("seq1").value === "111000111000", null, { timeout: 60000 });
    expect((await page.inputValue("#seq2")) === "0110", "a UTF-16 session opens");
    const said = await page.evaluate(async () => {
      const bytes = new Uint8Array([0xef, 0xbb, 0xbf, 0x31, 0x30, 0x31, 0x0a]);
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], "bits.txt"));
      document.getElementById("seq2").dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
      for (let i = 0; i < 600 && document.getElementById("seq2").value !== "101"; i++) await new Promise((r) => setTimeout(r, 50));
      return document.getElementById("seq2").value;
    });
    expect(said === "101", `a bits file's mark is dropped: ${JSON.stringify(said)}`);
    // A character beyond the first plane is one character, as the core counts it.
    await page.evaluate(() => {
      const field = document.getElementById("seq2");
      field.value = "😀".repeat(5) + "01";
      field.dispatchEvent(new Event("input"));
    });
    expect((await page.locator("#count2").textContent()) === "Введено 7 символов", `counted as characters: ${await page.locator("#count2").textContent()}`);
    await page.close();
  });

  await part("opened from a file", async () => {
    for (const [locale, start] of [["ru-RU", "Страница открыта из файла"], ["en-US", "The page was opened from a file"]]) {
      const page = await browser.newPage({ locale });
      await page.goto(`file://${join(resolve(folder), "index.html")}`);
      const said = await page.locator("#from-file").textContent();
      expect(said.startsWith(start), `${locale}: says how to open it: ${said}`);
      await page.close();
    }
  });
});
