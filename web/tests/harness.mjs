// What the page's Chromium tests share: the built page on a local server, Debian's Chromium
// through playwright-core, and a tally of checks. A test skips (exit 77) when the page, Chromium
// or playwright-core is missing.
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join } from "node:path";

export const browserPath = "/usr/bin/chromium";

let failures = 0;
export function expect(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
}

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

/** Serves the files of `folder` on a free local port: {url, close}. */
export async function serveFolder(folder) {
  const server = createServer((request, response) => {
    const path = join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/\/$/, "/index.html"));
    try {
      const body = readFileSync(path);
      response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

/** Runs test(browser, url, persistent) on the page in `folder` (or in its subfolder `page`, the
 *  folder being served), then exits with the tally. persistent(options) opens a context with a
 *  profile of its own (in a new folder). */
export async function withPage(folder, test, page = "") {
  let chromium;
  try {
    ({ chromium } = await import("playwright-core"));
  } catch {
    console.log("skipped: playwright-core is missing (npm ci in web/ installs it)");
    process.exit(77);
  }
  if (!existsSync(join(folder, page, "index.html")) || !existsSync(join(folder, page, "torival.wasm"))) {
    console.log(`skipped: no page in ${join(folder, page)} ('make web' builds it)`);
    process.exit(77);
  }
  if (!existsSync(browserPath)) {
    console.log("skipped: Chromium is missing (Debian package chromium)");
    process.exit(77);
  }
  const server = await serveFolder(folder);
  const { url } = server;
  const launch = {
    executablePath: browserPath,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  };
  // The page speaks its browser's language: a test's browser speaks Russian, whatever this
  // machine's locale, unless the test asks for another.
  const browser = await chromium.launch(launch);
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options = {}) => newContext({ locale: "ru-RU", ...options });
  const newPage = browser.newPage.bind(browser);
  browser.newPage = (options = {}) => newPage({ locale: "ru-RU", ...options });
  const profiles = [];
  const persistent = (options) => {
    const profile = mkdtempSync(join(tmpdir(), "torival-profile-"));
    profiles.push(profile);
    return chromium.launchPersistentContext(profile, { locale: "ru-RU", ...launch, ...options });
  };
  try {
    await test(browser, url, persistent);
  } catch (error) {
    expect(false, `the test ran to its end: ${error.stack ?? error}`);
  } finally {
    await browser.close();
    server.close();
    for (const profile of profiles) rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failures === 0 ? 0 : 1);
}

/** Runs one part of a test: a part that throws is a failure, and the parts after it still run. */
export async function part(name, run) {
  try {
    await run();
  } catch (error) {
    expect(false, `${name} ran to its end: ${error.stack ?? error}`);
  }
}

/** Waits until the page has drawn `runs` recalculations (the time is a ceiling for a hang, not a pace). */
export async function drawn(page, runs) {
  await page.waitForFunction((n) => Number(document.body.dataset.drawn ?? 0) >= n, runs, { timeout: 180000 });
}

/** Pixels of each chart's canvas that match(r, g, b, a). */
export async function countPixels(page, match) {
  return page.evaluate((source) => {
    const test = new Function(`return ${source}`)();
    return ["#signal-chart", "#spectrum-chart"].map((id) => {
      const canvas = document.querySelector(`${id} canvas`);
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) if (test(data[i], data[i + 1], data[i + 2], data[i + 3])) count++;
      return count;
    });
  }, match.toString());
}

/** Pixels of an element, as a screenshot shows it, in a colour near (r, g, b): each channel
 *  within `within`. */
export async function pixelsNear(page, selector, [r, g, b], within = 50) {
  const png = (await page.locator(selector).screenshot()).toString("base64");
  return page.evaluate(
    async ({ png, r, g, b, within }) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (Math.abs(data[i] - r) < within && Math.abs(data[i + 1] - g) < within && Math.abs(data[i + 2] - b) < within) count++;
      }
      return count;
    },
    { png, r, g, b, within },
  );
}
