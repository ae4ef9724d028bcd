// «По шагам» on the page, in Debian's Chromium: a line code walked by buttons, keys and play with
// its bits lit on the signal chart, the same steps as torival-cli's, B and V on HDB3's
// substitutions at every run, and the panel on a phone.
// Usage: node tests/steps.test.mjs PAGE-FOLDER TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { drawn, expect, part, withPage } from "./harness.mjs";

const [folder, cli] = process.argv.slice(2);
const bits = "110000101100";

/** torival-cli's steps of sequence 1 under a code. */
function stepsOf(code, sequence = bits) {
  const run = spawnSync(cli, ["--seq1", sequence, "--code1", code, "--steps", "line1"], { maxBuffer: 1 << 28 });
  return JSON.parse(run.stdout.toString());
}

const rgb = (hex) => [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));

/** The signal chart's canvas pixels near a colour: how many, and the span of columns they take. */
async function signalPixels(page, [r, g, b]) {
  return page.evaluate(
    ({ r, g, b }) => {
      const canvas = document.querySelector("#signal-chart canvas");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      let left = Infinity;
      let right = -Infinity;
      for (let i = 0; i < data.length; i += 4) {
        if (Math.abs(data[i] - r) < 14 && Math.abs(data[i + 1] - g) < 14 && Math.abs(data[i + 2] - b) < 14) {
          count++;
          const x = (i / 4) % canvas.width;
          left = Math.min(left, x);
          right = Math.max(right, x);
        }
      }
      return { count, width: count ? right - left + 1 : 0 };
    },
    { r, g, b },
  );
}

await withPage(folder, async (browser, url) => {
  const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
  page.on("pageerror", (error) => expect(false, `no error on the page: ${error}`));
  await page.goto(url);
  await drawn(page, 1);
  const look = await page.evaluate(() => JSON.parse(document.getElementById("catalogue").textContent).ru.steps);
  // The canvas holds the light as drawn, with its alpha, over nothing.
  const lit = rgb(look.litColour);

  await part("B and V on HDB3's substitutions at every run", async () => {
    await page.fill("#seq2", bits);
    await page.fill("#seq1", bits);
    const hdb3 = await page.$eval("#code1", (box) => [...box.options].find((option) => option.text.includes("HDB3")).value);
    const runs = Number(await page.evaluate(() => document.body.dataset.drawn));
    await page.selectOption("#code1", hdb3);
    await drawn(page, runs + 1);
    const mark = rgb(look.markColour);
    const marked = await signalPixels(page, mark);
    expect(marked.count > 10, `B and V drawn: ${marked.count} px`);
    const chartWidth = await page.$eval("#signal-chart canvas", (canvas) => canvas.width);
    // From bit 3's middle to bit 6's: a quarter of the twelve bits' width.
    expect(marked.width > chartWidth * 0.15 && marked.width < chartWidth * 0.35, `over bits 3 to 6: ${marked.width} of ${chartWidth} px`);
    const ami = await page.$eval("#code1", (box) => [...box.options].find((option) => option.text.includes("AMI")).value);
    await page.selectOption("#code1", ami);
    await drawn(page, runs + 2);
    expect((await signalPixels(page, mark)).count === 0, "AMI has none");
    await page.selectOption("#code1", hdb3);
    await drawn(page, runs + 3);
  });

  await part("a line code walked by buttons, keys and play, as torival-cli steps it", async () => {
    const cliSteps = stepsOf("hdb3").steps;
    await page.click("#step-button");
    await page.waitForFunction(() => document.getElementById("step-caption").textContent !== "");
    await page.selectOption("#step-subject", "line1");
    expect((await page.textContent("#step-caption")) === `Шаг 1 из ${cliSteps.length}`, "at the first of torival-cli's steps");
    const one = await signalPixels(page, lit);
    await page.click("#step-next");
    await page.focus("#step-walk");
    await page.keyboard.press("ArrowRight");
    expect((await page.textContent("#step-caption")) === `Шаг 3 из ${cliSteps.length}`, "a button and a key each step on");
    const rule = await page.textContent("#step-rule");
    expect(cliSteps[2].rule === "hdb3.B00V" && rule.includes("B00V"), `the substitution's rule: ${rule}`);
    expect((await page.textContent("#step-lit")) === "0000", "its bits lit among their neighbours");
    const four = await signalPixels(page, lit);
    expect(one.count > 100 && Math.abs(four.width / one.width - 4) < 0.3, `and on the signal chart, four bits wide: ${four.width} px against ${one.width}`);
    await page.keyboard.press("End");
    expect((await page.textContent("#step-caption")).startsWith("Весь результат"), "End shows the whole");
    expect((await signalPixels(page, lit)).count === 0, "with nothing lit");
    await page.selectOption("#step-speed", String(look.playSpeeds.at(-1)));
    await page.keyboard.press("Home");
    await page.click("#step-play");
    await page.waitForFunction((n) => document.getElementById("step-caption").textContent === `Шаг ${n} из ${n}`, cliSteps.length, { timeout: 30000 });
    await page.waitForFunction(() => document.getElementById("step-play").textContent === "Пуск", null, { timeout: 30000 });
    // A scrambler's register, its taps lit.
    await page.selectOption("#step-subject", "scramble135");
    await page.focus("#step-walk");
    for (let i = 0; i < 5; i++) await page.keyboard.press("ArrowRight");
    const cells = await page.$$eval("#step-cells span", (spans) => spans.map((span) => Boolean(span.style.background)));
    expect(cells.length === 5 && cells.filter(Boolean).length === 2, `five cells, two of them taps: ${cells}`);
    // The form's page shows, its sixth digit lit in its own text.
    const tab = await page.$eval('#tabs [aria-selected="true"]', (tab) => tab.textContent);
    expect(tab === "Скремблирование 1,3,5", `the form's page: ${tab}`);
    const shown = await page.$eval("#coded-form", (form) => [form.textContent, document.getElementById("coded-form-lit")?.textContent]);
    expect(shown[1]?.length === 1 && shown[0].replace(/,/g, "").length === 12, `one digit lit in the form: ${shown}`);
    await page.click("#step-button");
    expect((await signalPixels(page, lit)).count === 0, "a closed panel lights nothing");
    expect((await page.$("#coded-form-lit")) === null, "nor the coded form");
  });

  await part("a long sequence walked past the pages of steps the walk holds", async () => {
    // Over two pages of 4,096 steps, with substitutions all the way.
    const long = "1100001011000000".repeat(700);
    const cliSteps = stepsOf("hdb3", long).steps;
    const runs = Number(await page.evaluate(() => document.body.dataset.drawn));
    await page.fill("#seq1", long);
    await page.click("#recalculate");
    await drawn(page, runs + 1);
    await page.click("#step-button");
    await page.selectOption("#step-subject", "line1");
    await page.focus("#step-walk");
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowLeft");
    const n = cliSteps.length;
    expect((await page.textContent("#step-caption")) === `Шаг ${n} из ${n}`, `at the last of torival-cli's ${n} steps`);
    expect((await page.textContent("#step-lit")) === cliSteps[n - 1].read, "lighting what it read");
    await page.keyboard.press("Home");
    expect((await page.textContent("#step-caption")) === `Шаг 1 из ${n}`, "and back at the first");
    await page.click("#step-button");
  });

  await part("the panel on a phone", async () => {
    const phone = await browser.newPage({ viewport: { width: 360, height: 800 } });
    await phone.goto(url);
    await drawn(phone, 1);
    await phone.click("#step-button");
    await phone.waitForFunction(() => document.getElementById("step-caption").textContent !== "");
    const wide = await phone.evaluate(() => document.documentElement.scrollWidth);
    expect(wide <= 360, `nothing wider than the phone: ${wide} px`);
    await phone.screenshot({ path: `${process.env.TMPDIR ?? "/tmp"}/steps-phone.png`, fullPage: false });
    await phone.close();
  });
  await page.screenshot({ path: `${process.env.TMPDIR ?? "/tmp"}/steps-page.png` });
});
