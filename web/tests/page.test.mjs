// The page as a person uses it, in Debian's Chromium driven by playwright-core: type, press the
// button, read a coded form, see both charts, copy a form into sequence 2, hover for values.
// Usage: node tests/page.test.mjs PAGE-FOLDER TORIVAL-CLI SCREENSHOT.png
import { spawnSync } from "node:child_process";
import { countPixels, drawn, expect, withPage } from "./harness.mjs";

const [folder, cli, screenshot] = process.argv.slice(2);

await withPage(folder, async (browser, url) => {
  const page = await browser.newPage({ viewport: { width: 920, height: 980 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  // While window.holdRuns is set, the workers' parts of a spectrum are swallowed (the run's
  // other answers and its progress still come): a run lasts until it is cancelled, however fast
  // the machine.
  await page.addInitScript(() => {
    const Native = window.Worker;
    window.Worker = class extends Native {
      set onmessage(handler) {
        super.onmessage = (event) => {
          if (window.holdRuns && "part" in event.data) return;
          handler(event);
        };
      }
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector("#coded-form").textContent !== "");

  const bits = "100111010001";
  await page.fill("#seq1", "");
  await page.locator("#seq1").pressSequentially(bits + "2x");  // 2 and x are refused
  expect((await page.inputValue("#seq1")) === bits, "typing lets 0 and 1 through only");
  expect((await page.textContent("#count1")) === "Введено 12 символов", "the counter counts");
  await page.fill("#seq2", "0110");
  await page.click("#recalculate");
  const native = JSON.parse(spawnSync(cli, ["--seq1", bits, "--seq2", "0110", "--commas"]).stdout.toString());
  await page.waitForFunction((shown) => document.querySelector("#coded-form").textContent === shown, native.pages.scramble135.shown);
  expect(true, `the first coded form reads ${native.pages.scramble135.shown}`);

  const curves = await page.evaluate(() =>
    ["#signal-chart", "#spectrum-chart"].map((id) => {
      const canvas = document.querySelector(`${id} canvas`);
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let red = 0;
      let blue = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] > 200 && data[i + 1] < 60 && data[i + 2] < 60) red++;
        if (data[i] < 40 && data[i + 1] < 40 && data[i + 2] > 120) blue++;
      }
      return { red, blue };
    }),
  );
  expect(curves.every(({ red, blue }) => red > 200 && blue > 100), `both charts drew both curves ${JSON.stringify(curves)}`);

  await page.click("text=Хэминг 7/4");
  await page.click("#copy-form");
  expect((await page.inputValue("#seq2")) === native.pages.codedHamming.plain, "the copy marker fills sequence 2");

  const box = await page.locator("#spectrum-chart .u-over").boundingBox();
  await page.mouse.move(box.x + box.width * 0.3, box.y + box.height * 0.5);
  // The readout comes once the page's own core is there (the first move loads it).
  const readout = await page.locator("#spectrum-chart .readout:not([hidden])").innerText();
  expect(/^w = [0-9.]+\n1: [0-9.e-]+\n2: [0-9.e-]+$/.test(readout), `a hover shows values: ${JSON.stringify(readout)}`);

  // A long run shows its progress and can be cancelled; the page stays usable.
  const long = Array.from({ length: 1048576 }, (_, i) => ((i * 7919) % 13) & 1).join("");
  await page.fill("#seq2", long);
  await page.evaluate(() => (window.holdRuns = true));
  await page.click("#recalculate");
  await page.waitForSelector("#progress[open]");
  expect((await page.textContent("#progress p")) === "Расчет спектра…", "a long run shows «Расчет спектра…»");
  await page.waitForFunction(() => document.querySelector("#progress-bar").value > 0);
  expect(true, "its bar moves");
  await page.click("#cancel");
  await page.waitForSelector("#progress", { state: "hidden" });
  // Once more: the dialog holds the keyboard, as a modal one does, and Escape cancels.
  await page.click("#recalculate");
  await page.waitForSelector("#progress[open]");
  expect((await page.evaluate(() => document.activeElement.id)) === "cancel", "the dialog takes the focus to «Отмена»");
  await page.keyboard.press("Tab");
  await page.keyboard.type("1");
  expect((await page.evaluate(() => document.activeElement.id)) === "cancel" && (await page.inputValue("#seq2")) === long, "keys do not reach the page beneath it");
  await page.keyboard.press("Escape");
  await page.waitForSelector("#progress", { state: "hidden" });
  await page.evaluate(() => (window.holdRuns = false));
  expect((await page.textContent("#message")) === "", "cancelling says nothing and keeps the page");
  const kept = await countPixels(page, (r, g, b, a) => a > 200 && r > 200 && g < 60 && b < 60);
  expect(kept.every((count) => count > 200), `cancelling every worker keeps what was drawn (${kept} red pixels)`);

  await page.fill("#seq2", "0110");
  await page.fill("#seq1", "111000111000");
  const runs = await page.evaluate(() => Number(document.body.dataset.drawn));
  await page.press("#seq2", "Enter");
  const enter = JSON.parse(spawnSync(cli, ["--seq1", "111000111000", "--seq2", "0110", "--commas"]).stdout.toString());
  await page.click("text=Скремблирование 1,3,5");
  await page.waitForFunction((shown) => document.querySelector("#coded-form").textContent === shown, enter.pages.scramble135.shown);
  expect(true, "Enter in a field recalculates");
  await drawn(page, runs + 1);
  await page.screenshot({ path: screenshot, fullPage: true });
  expect(errors.length === 0, `no script errors ${errors.join("; ")}`);
});
