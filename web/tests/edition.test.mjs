// The page as a full edition, in Debian's Chromium: the pens and the grid as pixels, the charts'
// menu, the spectra the workers share against torival-cli, printing on one page, a phone's
// width, the inputs kept for the next visit, refused input, and working offline. Each part runs
// in a browser context of its own: one that fails or times out leaves the others to run.
// Usage: node tests/edition.test.mjs PAGE-FOLDER TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { countPixels, drawn, expect, part, withPage } from "./harness.mjs";

const [folder, cli] = process.argv.slice(2);

const red = (r, g, b, a) => a > 200 && r > 200 && g < 60 && b < 60;
const green = (r, g, b, a) => a > 200 && g > 150 && r < 60 && b < 60;
const gridGrey = (r, g, b, a) => a > 0 && r === g && g === b && r >= 200 && r <= 235;

/** Chooses a pen style of sequence `n` in its list, as a user does: open, click the line. */
async function chooseStyle(page, n, key) {
  await page.click(`#style${n} .style-button`);
  await page.click(`#style${n} li[data-key="${key}"]`);
}

/** What a download gives, as text. */
async function downloaded(page, start) {
  const [download] = await Promise.all([page.waitForEvent("download"), start()]);
  const bytes = readFileSync(await download.path());
  return { name: download.suggestedFilename(), text: bytes.toString("utf8"), bytes };
}

await withPage(folder, async (browser, url, persistent) => {
  const errors = [];
  const watch = (page) => page.on("pageerror", (error) => errors.push(String(error)));

  // ---- The pens, the grid and the menu, on a desktop-sized page
  await part("a desktop: pens, grid, theory, menu, refused input and printing", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 } });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);

    const solid = await countPixels(page, red);
    await chooseStyle(page, 1, "dash");
    const dashed = await countPixels(page, red);
    expect(dashed.every((count, i) => count < solid[i] * 0.85 && count > solid[i] * 0.3), `a dashed pen leaves gaps along the curve: ${solid} → ${dashed} red pixels`);
    await chooseStyle(page, 1, "solid");

    await page.fill("#width1", "1");
    await page.press("#width1", "Tab");
    const thin = await countPixels(page, red);
    for (let i = 0; i < 4; ++i) await page.click("#width1-up");
    expect((await page.inputValue("#width1")) === "5", "the stepper counts up to 5");
    await page.click("#width1-up");
    expect((await page.inputValue("#width1")) === "5", "and stops there");
    const thick = await countPixels(page, red);
    expect(thick.every((count, i) => count > thin[i] * 2.5), `width 5 draws thicker than width 1: ${thin} → ${thick} red pixels`);

    await page.click("#swatch1");
    await page.evaluate(() => {
      const choice = document.getElementById("colour1");
      choice.value = "#00c000";
      choice.dispatchEvent(new Event("change"));
    });
    const greens = await countPixels(page, green);
    const swatch = await page.$eval("#swatch1", (element) => getComputedStyle(element).backgroundColor);
    expect(greens.every((count) => count > 200) && swatch === "rgb(0, 192, 0)", `a chosen colour shows in both charts (${greens} pixels) and the swatch (${swatch})`);
    expect((await countPixels(page, red)).every((count) => count === 0), "and the old colour is gone");

    const withGrid = await countPixels(page, gridGrey);
    await page.click("#grid");
    const withoutGrid = await countPixels(page, gridGrey);
    expect(withGrid.every((count) => count > 500) && withoutGrid.every((count) => count === 0), `«показывать сетку» switches both grids: ${withGrid} → ${withoutGrid} grid pixels`);
    await page.click("#grid");

    // «теория»: off at first; ticked, a light band in each sequence's colour under a dashed line;
    // unticked, the chart as it was, to the pixel.
    const spectrumImage = () => page.$eval("#spectrum-chart canvas", (canvas) => canvas.toDataURL());
    // The canvas is transparent where nothing is drawn: the band is green at a low alpha.
    const lightGreen = (r, g, b, a) => a >= 30 && a <= 70 && g > 150 && r < 60 && b < 60;
    expect(!(await page.isChecked("#theory")) && (await page.getAttribute("#theory-switch", "title")).includes("случайной последовательности той же длины"), "«теория» starts off and says what it shows");
    const withoutTheory = await spectrumImage();
    await page.click("#theory");
    const [, band] = await countPixels(page, lightGreen);
    const legendWithTheory = await page.locator("#spectrum-chart .u-legend").textContent();
    expect(band > 1000 && /1: Код [^,]+, теория/.test(legendWithTheory) && /2: [^,]+, теория/.test(legendWithTheory), `ticked, the theory shows its band (${band} pixels) and its legend names each code's theory: ${legendWithTheory}`);
    await page.click("#theory");
    expect((await spectrumImage()) === withoutTheory, "unticked, the chart is as it was");

    // Both spectra as the workers swept them, through the chart's menu, against torival-cli: long
    // enough that every worker sweeps a part.
    const bits = "1001110100010111".repeat(1250);
    await page.fill("#seq1", bits);
    await page.fill("#seq2", "0110");
    await page.selectOption("#code1", "Манчестерский код");
    await drawn(page, 2);
    // Both legends follow the code chosen.
    const legends = await page.$$eval(".u-legend", (elements) => elements.map((e) => e.textContent));
    expect(legends.length === 2 && legends.every((text) => text.includes("1: Манчестерский код")), `the legends name the code chosen: ${legends.join(" / ")}`);
    const native = JSON.parse(spawnSync(cli, ["--seq1", bits, "--seq2", "0110", "--code1", "manchester", "--commas"], { maxBuffer: 1 << 28 }).stdout.toString());
    // The chart may stand below the fold: a learner scrolls to it first.
    await page.locator("#spectrum-chart").scrollIntoViewIfNeeded();
    const box = await page.locator("#spectrum-chart .u-over").boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: "right" });
    expect(await page.isVisible("#chart-menu"), "a right-click opens the chart's menu");
    const menuItems = await page.$$eval("#chart-menu button", (buttons) => buttons.map((b) => b.textContent));
    expect(JSON.stringify(menuItems) === JSON.stringify(["Копировать изображение", "Сохранить изображение…", "Сохранить как SVG", "Сохранить как PDF", "Сохранить данные (CSV)…", "Вписать по вертикали"]), `its items: ${menuItems.join(", ")}`);
    const csv = await downloaded(page, () => page.click("#chart-menu [data-action=save-csv]"));
    const rows = csv.text.trim().split("\n");
    const same =
      rows[0] === "w,amplitude1,amplitude2" &&
      rows.length === 801 &&
      rows.slice(1).every((row, i) => {
        const [w, a1, a2] = row.split(",").map(Number);
        const f = Math.fround;
        return f(w) === f(native.spectrum1[i][0]) && f(a1) === f(native.spectrum1[i][1]) && f(a2) === f(native.spectrum2[i][1]);
      });
    expect(same && csv.name === "спектры.csv", `the spectra the workers shared are torival-cli's, float for float (${csv.name}, ${rows.length} lines)`);
    await page.click("#theory");
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: "right" });
    const theoryCsv = await downloaded(page, () => page.click("#chart-menu [data-action=save-csv]"));
    const nativeTheory = JSON.parse(spawnSync(cli, ["--seq1", bits, "--seq2", "0110", "--code1", "manchester", "--theory"], { maxBuffer: 1 << 28 }).stdout.toString());
    const theoryRows = theoryCsv.text.trim().split("\n");
    const sameTheory =
      theoryRows[0] === "w,amplitude1,amplitude2,theory1,theory2" &&
      theoryRows.slice(1).every((row, i) => {
        const cells = row.split(",").map(Number);
        return Math.fround(cells[3]) === Math.fround(nativeTheory.theory1[i][1]) && Math.fround(cells[4]) === Math.fround(nativeTheory.theory2[i][1]);
      });
    expect(sameTheory, "with the theory shown, the chart's CSV adds torival-cli's theory columns");
    await page.click("#theory");
    const signalCsv = await (async () => {
      const at = await page.locator("#signal-chart .u-over").boundingBox();
      await page.mouse.click(at.x + 20, at.y + 20, { button: "right" });
      return downloaded(page, () => page.click("#chart-menu [data-action=save-csv]"));
    })();
    const signalRows = signalCsv.text.trim().split("\n");
    expect(signalRows[0] === "sequence,t,y" && signalRows.length - 1 === native.waveform1.length + native.waveform2.length, `the signal chart's data hold every sample of both (${signalRows.length - 1})`);
    const image = await downloaded(page, async () => {
      await page.mouse.click(box.x + 30, box.y + 30, { button: "right" });
      await page.click("#chart-menu [data-action=save-image]");
    });
    expect(image.name === "спектры.png" && image.bytes.subarray(0, 4).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47])), "«Сохранить изображение…» saves the chart as PNG");
    // The picture stands alone: twice the figure's points, its legend's strokes in both pens'
    // colours under the axes, where no curve goes.
    const legend = await page.evaluate(async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const top = Math.floor(image.height * 0.86);
      const data = context.getImageData(0, top, image.width, image.height - top).data;
      let first = 0;
      let second = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i + 1] > 150 && data[i] < 60 && data[i + 2] < 60) ++first;
        if (data[i + 2] > 120 && data[i] < 40 && data[i + 1] < 40) ++second;
      }
      return { width: image.width, height: image.height, first, second };
    }, image.bytes.toString("base64"));
    if (process.env.KEEP_REPORT) writeFileSync(join(tmpdir(), "page-spectrum.png"), image.bytes);
    expect(legend.width === 1440 && legend.height === 600 && legend.first > 20 && legend.second > 20, `the PNG is 1440 × 600 with a legend in both pens' colours: ${JSON.stringify(legend)}`);
    const svg = await downloaded(page, async () => {
      await page.mouse.click(box.x + 30, box.y + 30, { button: "right" });
      await page.click("#chart-menu [data-action=save-svg]");
    });
    const opened = await page.evaluate(async (text) => {
      const image = new Image();
      image.src = URL.createObjectURL(new Blob([text], { type: "image/svg+xml" }));
      await image.decode();
      return image.naturalWidth;
    }, svg.text);
    expect(svg.name === "спектры.svg" && svg.text.includes("1: Манчестерский код") && svg.text.includes("w, рад/бит") && opened === 960, `«Сохранить как SVG» gives a drawing that opens, naming the codes and the axis's unit (${opened} px wide)`);
    const chartPdf = await downloaded(page, async () => {
      await page.mouse.click(box.x + 30, box.y + 30, { button: "right" });
      await page.click("#chart-menu [data-action=save-pdf]");
    });
    expect(chartPdf.name === "спектры.pdf" && chartPdf.text.startsWith("%PDF-1.4"), "«Сохранить как PDF» gives a PDF");

    // The highest row the curves reach: «Вписать по вертикали» stretches them to the chart's top.
    const curveTop = () =>
      page.evaluate(() => {
        const canvas = document.querySelector("#spectrum-chart canvas");
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        for (let i = 0; i < data.length; i += 4) {
          const [r, g, b, a] = [data[i], data[i + 1], data[i + 2], data[i + 3]];
          if (a > 200 && ((g > 150 && r < 60 && b < 60) || (b > 120 && r < 40 && g < 40))) return Math.floor(i / 4 / canvas.width);
        }
        return -1;
      });
    const before = await curveTop();
    await page.mouse.click(box.x + 30, box.y + 30, { button: "right" });
    await page.click("#chart-menu [data-action=fit-vertical]");
    const after = await curveTop();
    expect(after >= 0 && after < before - 20 && (await page.isHidden("#chart-menu")), `«Вписать по вертикали» stretches the curves up (their top row ${before} → ${after}) and closes the menu`);
    await page.dblclick("#spectrum-chart .u-over");
    expect((await curveTop()) === before, "a double-click goes back to the design view");

    // The coded form: its tooltip, and «Копировать».
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const long = "10".repeat(1500);
    await page.fill("#seq1", long);
    await page.click("#recalculate");
    await drawn(page, 3);
    const tooltip = await page.getAttribute("#coded-form", "title");
    const shown = await page.textContent("#coded-form");
    expect(tooltip.endsWith("…") && tooltip.replace(/\n/g, "").length === 2001 && tooltip.split("\n")[0].length === 80, "a long coded form's tooltip is cut at 2,000 characters, in lines of 80");
    await page.click("#copy-text");
    expect((await page.evaluate(() => navigator.clipboard.readText())) === shown, "«Копировать» puts the coded form on the clipboard");

    // Bad input: the window's texts, and nothing typed lost.
    const lettered = "1001110100a1";
    await page.fill("#seq1", lettered);
    await page.click("#recalculate");
    await page.waitForFunction(() => document.getElementById("message").textContent !== "");
    const nativeError = spawnSync(cli, ["--seq1", lettered]).stderr.toString().trim().split("\n").pop();
    expect((await page.textContent("#message")) === nativeError && (await page.inputValue("#seq1")) === lettered, `a letter gives the core's text (${nativeError}) and stays in the field`);
    await page.fill("#seq2", "0110");
    const tooLong = "1".repeat(1048577);
    await page.focus("#seq2");
    await page.evaluate((text) => {
      const paste = new DataTransfer();
      paste.setData("text/plain", text);
      document.getElementById("seq2").select();
      document.getElementById("seq2").dispatchEvent(new ClipboardEvent("paste", { clipboardData: paste, bubbles: true, cancelable: true }));
    }, tooLong);
    const pasteMessage = await page.textContent("#message");
    expect((await page.inputValue("#seq2")) === "0110" && pasteMessage.includes("1048577") && pasteMessage.includes("1048576"), `a paste over 1,048,576 characters is refused: «${pasteMessage}»`);

    // Printing: one A4 landscape page, with both charts.
    await page.fill("#seq1", bits);
    await page.click("#recalculate");
    await drawn(page, 4);
    await page.emulateMedia({ media: "print" });
    const printed = await page.evaluate(() => ["#signal-chart canvas", "#spectrum-chart canvas", "#seq1", "#seq2", "#code1", "#code2", "#coded-form"].map((s) => document.querySelector(s).getBoundingClientRect()).map((r) => [r.width, r.bottom]));
    await page.emulateMedia({ media: null });
    const pdf = (await page.pdf({ preferCSSPageSize: true, printBackground: true })).toString("latin1");
    const pages = (pdf.match(/\/Type\s*\/Page[^s]/g) ?? []).length;
    expect(pages === 1 && printed.every(([width, bottom]) => width > 100 && bottom < 718), `printing gives ${pages} page(s) with both charts, the sequences, codes and coded form on it ${JSON.stringify(printed)}`);
    // With «Канал» open, still one page, the legend naming the codes and no list of languages.
    await page.click("#channel-button");
    await page.waitForFunction(() => document.getElementById("channel-counts1").textContent !== "");
    await page.emulateMedia({ media: "print" });
    const printedLegend = await page.evaluate(() => ({ legend: document.querySelector("#spectrum-chart .u-legend").getBoundingClientRect().height, language: document.getElementById("language").getBoundingClientRect().height }));
    await page.emulateMedia({ media: null });
    const withChannel = ((await page.pdf({ preferCSSPageSize: true, printBackground: true })).toString("latin1").match(/\/Type\s*\/Page[^s]/g) ?? []).length;
    expect(withChannel === 1 && printedLegend.legend > 0 && printedLegend.language === 0, `with «Канал» open the print is ${withChannel} page(s), its legend shown and the languages not: ${JSON.stringify(printedLegend)}`);
    await page.click("#channel-button");
    await context.close();
  });

  // ---- A phone: no horizontal scrolling, a tap shows the readout, a long press the menu
  await part("a phone", async () => {
    const phone = await browser.newContext({ viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    const small = await phone.newPage();
    watch(small);
    await small.goto(url);
    await drawn(small, 1);
    const widths = await small.evaluate(() => [document.documentElement.scrollWidth, document.documentElement.clientWidth]);
    expect(widths[0] <= widths[1], `at 360 px nothing runs past the edge (${widths})`);
    await small.locator("#spectrum-chart").scrollIntoViewIfNeeded();
    const over = await small.locator("#spectrum-chart .u-over").boundingBox();
    await small.touchscreen.tap(over.x + over.width * 0.4, over.y + over.height / 2);
    const readout = await small.locator("#spectrum-chart .readout:not([hidden])").innerText();
    expect(/^w = [0-9.]+\n/.test(readout), `a tap shows the readout: ${JSON.stringify(readout)}`);
    await small.evaluate(([x, y]) => {
      const target = document.querySelector("#signal-chart .u-over");
      target.dispatchEvent(new PointerEvent("pointerdown", { pointerType: "touch", clientX: x, clientY: y, bubbles: true }));
    }, [over.x + 20, (await small.locator("#signal-chart .u-over").boundingBox()).y + 20]);
    await small.waitForSelector("#chart-menu:not([hidden])");
    expect(true, "a long press opens the chart's menu");
    await phone.close();
  });

  // ---- The inputs come back on the next visit; a sequence too large for storage is left out
  await part("the next visit", async () => {
    const visits = await browser.newContext({ viewport: { width: 1000, height: 900 } });
    const first = await visits.newPage();
    watch(first);
    await first.goto(url);
    await drawn(first, 1);
    await first.fill("#seq1", "111000101011");
    await first.fill("#seq2", "0101");
    await first.selectOption("#code2", "Биполярный код AMI (NRZI)");
    await drawn(first, 2);
    await chooseStyle(first, 2, "dot");
    await first.fill("#width2", "3");
    await first.press("#width2", "Tab");
    await first.click("text=Хэминг 7/4");
    await first.reload();
    await drawn(first, 1);
    const back = await first.evaluate(() => ({
      seq1: document.getElementById("seq1").value,
      seq2: document.getElementById("seq2").value,
      code2: document.getElementById("code2").selectedOptions[0].text,
      width2: document.getElementById("width2").value,
      style2: document.querySelector("#style2 [aria-selected=true]").dataset.key,
      tab: document.querySelector(".tab[aria-selected=true]").textContent,
    }));
    expect(JSON.stringify(back) === JSON.stringify({ seq1: "111000101011", seq2: "0101", code2: "Биполярный код AMI (NRZI)", width2: "3", style2: "dot", tab: "Хэминг 7/4" }), `a reload brings the inputs back ${JSON.stringify(back)}`);
    await first.evaluate(() => {
      // Storage with room for short texts only.
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (value.length > 100000) throw new DOMException("full", "QuotaExceededError");
        return setItem.call(this, key, value);
      };
    });
    await first.fill("#seq1", "10".repeat(100000));
    await first.click("#recalculate");
    await drawn(first, 2);
    await first.waitForFunction(() => document.getElementById("message").textContent !== "");
    const full = await first.textContent("#message");
    expect(full.includes("Последовательность 1") && !full.includes("\n"), `a sequence too large for storage is said in one line: «${full}»`);
    await visits.close();
  });

  // ---- Offline after one visit, in a profile of its own (Chromium installs nothing from an
  // incognito one, which a fresh context is)
  await part("offline", async () => {
    const offline = await persistent({ viewport: { width: 1000, height: 900 } });
    const visit = await offline.newPage();
    watch(visit);
    await visit.goto(url);
    await drawn(visit, 1);
    await visit.evaluate(() => navigator.serviceWorker.ready);
    const installable = await visit.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      return manifest.icons.some((icon) => icon.sizes === "192x192") && manifest.icons.some((icon) => icon.sizes === "512x512") && manifest.name === "Ториваль сигналов";
    });
    expect(installable, "the manifest names the app and has its 192 and 512 px icons");
    const cdp = await offline.newCDPSession(visit);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    expect(installabilityErrors.length === 0, `Chromium finds nothing that keeps it from installing the page ${JSON.stringify(installabilityErrors)}`);
    await offline.setOffline(true);
    await visit.reload();
    await drawn(visit, 1);
    await visit.fill("#seq1", "110011001100");
    await visit.click("#recalculate");
    await drawn(visit, 2);
    expect((await countPixels(visit, red)).every((count) => count > 100), "offline, the page opens and computes");
    await offline.close();
  });

  // ---- «Произвольно»: the window's generator, from where the window starts it
  await part("«Произвольно»", async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 900 } });
    const random = await context.newPage();
    watch(random);
    await random.goto(url);
    await drawn(random, 1);
    // The window's first two presses, as its own tests have them.
    for (const [press, bits] of [[1, "00111111000110101111111010000100"], [2, "01101001101110110000111000011000"]]) {
      await random.click("#random-bits");
      await drawn(random, press + 1);
      expect((await random.inputValue("#seq1")) === bits, `press ${press} gives the window's bits ${bits}`);
    }
    await context.close();
  });

  // ---- The properties' page shows torival-cli's numbers, to the digits it writes
  await part("the properties", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 } });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);
    const [seq1, seq2] = ["1100000000110000101000000001", "000000001111000"];
    await page.fill("#seq1", seq1);
    await page.fill("#seq2", seq2);
    await page.selectOption("#code1", { label: "Код HDB3" });
    await drawn(page, 2);
    await page.getByRole("tab", { name: "Свойства" }).click();
    await page.waitForFunction(() => document.querySelector("#properties tbody td")?.textContent !== "");
    const cells = await page.$$eval("#properties tbody tr", (rows) => rows.map((row) => [row.cells[1].textContent, row.cells[2].textContent]));
    const json = JSON.parse(spawnSync(cli, ["--seq1", seq1, "--code1", "hdb3", "--seq2", seq2, "--code2", "nrz", "--properties"]).stdout.toString());
    const expected = [json.properties1, json.properties2].map((properties) => Object.values(properties));
    const agrees = (text, value) => (value === null ? text === "> 8" : Math.abs(Number(text) - value) <= 5e-4 * Math.abs(value) + 1e-12);
    const differing = cells.flatMap((row, k) => row.filter((text, i) => !agrees(text, expected[i][k])).map((text) => `${k}: ${text}`));
    expect(cells.length === expected[0].length && differing.length === 0, `the table shows torival-cli's properties (${differing.join(", ")})`);
    expect(await page.isHidden("#copy-form"), "the coded form's buttons give way to the table");
    // Copied whole, tab-separated, as a spreadsheet takes it: the codes' names over the columns.
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    await page.focus("#properties");
    await page.keyboard.press("Control+C");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const lines = copied.trimEnd().split("\n").map((line) => line.split("\t"));
    expect(lines[0][1] === "1: Код HDB3" && lines[0][2] === "2: Потенциальный код NRZ", `the header names the codes: ${lines[0]}`);
    expect(lines.length === cells.length + 1 && lines.slice(1).every((line, k) => line[1] === cells[k][0] && line[2] === cells[k][1]),
           `every row as the table shows it: ${copied.slice(0, 80)}`);
    await context.close();
  });

  // ---- A projector: the page takes the whole width of a large screen, and the whole screen;
  // the window's presentation size a session keeps goes out with it again
  await part("a projector", async () => {
    const context = await browser.newContext({ viewport: { width: 2560, height: 1440 }, acceptDownloads: true });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);
    const width = await page.$eval("#spectrum-chart", (chart) => chart.getBoundingClientRect().width);
    expect(width > 2400, `the spectrum chart takes the screen's width: ${width} px`);
    await page.click("#full-screen");
    await page.waitForFunction(() => document.fullscreenElement !== null && document.getElementById("full-screen").textContent !== "Во весь экран", null, { timeout: 10000 }).catch(() => {});
    const back = await page.textContent("#full-screen");
    expect(back === "Обычный размер", `«Во весь экран» fills the screen and offers the way back: «${back}»`);
    await page.click("#full-screen");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.setInputFiles("#session-file", { name: "lab.torival", mimeType: "application/json", buffer: Buffer.from('{"format":"torival-session","version":1,"seq1":"1011001110001111","scale":2}') });
    await drawn(page, 2);
    const saved = await downloaded(page, () => page.click("#save-session"));
    expect(JSON.parse(saved.text).scale === 2, "the window's presentation size a session brought is saved with it");
    await context.close();
  });

  // ---- «Сравнить коды…»: sequence 1 under four codes at first, six at most; each code's
  // properties torival-cli's, and the report holding the comparison byte for byte as
  // torival-cli's --report --compare writes it
  await part("codes compared", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 }, acceptDownloads: true });
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);
    const bits = "1011000011000000101";
    await page.fill("#seq1", bits);
    await page.click("#recalculate");
    await drawn(page, 2);
    await page.click("#compare-button");
    await page.waitForFunction(() => document.getElementById("compare-figure").naturalWidth > 0, null, { timeout: 60000 });
    const ticked = await page.$$eval("#compare-codes input:checked", (boxes) => boxes.map((box) => box.value));
    expect(JSON.stringify(ticked) === JSON.stringify(["nrz", "ami", "manchester", "hdb3"]), `four codes at first: ${ticked}`);
    await page.focus("#compare-view");
    await page.keyboard.press("Control+C");
    const rows = (await page.evaluate(() => navigator.clipboard.readText())).trimEnd().split("\n").map((row) => row.split("\t"));
    const native = JSON.parse(spawnSync(cli, ["--seq1", bits, "--compare", ticked.join(",")], { maxBuffer: 1 << 28 }).stdout.toString());
    const agrees = (text, value) => (value === null ? text === "> 8" : Math.abs(Number(text) - value) <= 5e-4 * Math.abs(value) + 1e-12);
    const differing = native.compare.flatMap((code, c) => Object.values(code.properties).filter((value, k) => !agrees(rows[k + 1][c + 1], value)).map((value) => `${code.code}: ${value}`));
    expect(rows[0].slice(1).join("|") === "Потенциальный код NRZ|Биполярный код AMI (NRZI)|Манчестерский код|Код HDB3" && differing.length === 0, `the table is torival-cli's properties of each code (${differing.join(", ")})`);
    await page.check('#compare-codes input[value="cmi"]');
    await page.check('#compare-codes input[value="mlt3"]');
    expect(await page.isDisabled('#compare-codes input[value="b8zs"]'), "six ticked, the rest wait");
    await page.click("#compare-run");
    await page.click("#report-button");
    const report = await downloaded(page, () => page.click("#report-save"));
    const session = await downloaded(page, () => page.click("#save-session"));
    const work = mkdtempSync(join(tmpdir(), "torival-compare-"));
    try {
      writeFileSync(join(work, "lab.torival"), session.bytes);
      const written = spawnSync(cli, ["--session", join(work, "lab.torival"), "--report", "--compare", "nrz,ami,manchester,mlt3,hdb3,cmi", "--output", join(work, "native.pdf")]);
      expect(written.status === 0 && readFileSync(join(work, "native.pdf")).equals(report.bytes), `the report with the comparison is torival-cli's, byte for byte ${written.stderr}`);
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
    await context.close();
  });

  // ---- «Отчёт…»: the head typed and kept, the report the core writes of the page's session,
  // byte for byte as torival-cli writes it of the same session
  await part("the lab report", async () => {
    const context = await browser.newContext({ viewport: { width: 1366, height: 900 }, acceptDownloads: true });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);
    await page.fill("#seq1", "1011000011000000101");
    await page.selectOption("#code1", { label: "Код HDB3" });
    await page.click("#recalculate");
    await drawn(page, 2);
    await page.click("#report-button");
    expect(await page.isVisible("#report-dialog"), "«Отчёт…» opens its dialog");
    await page.fill("#report-name", "  Анна Петрова ");
    await page.fill("#report-group", "ИКТ-21");
    const report = await downloaded(page, () => page.click("#report-save"));
    expect(report.name === "Отчёт.pdf" && report.text.startsWith("%PDF-"), `the report downloads as a PDF: ${report.name}`);
    await page.click("#report-button");
    const kept = await page.inputValue("#report-name");
    await page.click("#report-cancel");
    expect(kept === "Анна Петрова", `the head typed is kept: «${kept}»`);
    const session = await downloaded(page, () => page.click("#save-session"));
    expect(JSON.parse(session.text).report?.group === "ИКТ-21", "and saved with the session");
    const work = mkdtempSync(join(tmpdir(), "torival-report-"));
    try {
      writeFileSync(join(work, "lab.torival"), session.bytes);
      const native = spawnSync(cli, ["--session", join(work, "lab.torival"), "--report", "--output", join(work, "native.pdf")]);
      expect(native.status === 0, `torival-cli writes the session's report: ${native.stderr}`);
      writeFileSync(join(work, "page.pdf"), report.bytes);
      expect(readFileSync(join(work, "native.pdf")).equals(report.bytes), "the page's report is torival-cli's, byte for byte");
    } finally {
      if (!process.env.KEEP_REPORT) rmSync(work, { recursive: true, force: true });
      else console.log(work);
    }
    await context.close();
  });

  // ---- The page takes input while a run computes; the run's end does not undo it
  await part("typing during a run", async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 900 } });
    const page = await context.newPage();
    watch(page);
    await page.goto(url);
    await drawn(page, 1);
    // Long enough a run that the typing lands while it computes (were it over first, what is
    // checked holds all the same).
    await page.fill("#seq1", "10".repeat(1 << 19));
    await page.fill("#seq2", "");
    await page.selectOption("#code1", { label: "Код HDB3" });
    // Typed in at once, while the run is on: past the progress delay its dialog would hold
    // the keyboard, as it is meant to.
    await page.waitForFunction(() => {
      if (!document.body.classList.contains("busy")) return false;
      const field = document.getElementById("seq2");
      field.value = "110100111";
      field.dispatchEvent(new Event("input", { bubbles: true }));
      return true;
    });
    await drawn(page, 2);
    const kept = await page.inputValue("#seq2");
    expect(kept === "110100111", `what was typed into sequence 2 during the run stays: «${kept.slice(0, 40)}»`);
    await context.close();
  });

  expect(errors.length === 0, `no script errors ${errors.join("; ")}`);
});
