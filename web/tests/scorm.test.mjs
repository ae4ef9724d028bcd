// The page as a SCORM 1.2 activity, under an LMS's own run-time (scorm-again, as LMSs use it) in
// Debian's Chromium: the package's manifest is SCORM 1.2's, the page finds the API above its
// frame, sets the learner's exercises from their LMS id, reports a right answer's score and the
// lesson's status, and takes what it kept back on the next visit.
// Usage: node tests/scorm.test.mjs PACKAGE.zip TORIVAL-CLI
import { spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { expect, part, withPage } from "./harness.mjs";

const [pack, cli] = process.argv.slice(2);
if (!existsSync(pack)) {
  console.log(`skipped: no ${pack} ('make scorm' builds it)`);
  process.exit(77);
}
const work = mkdtempSync(join(tmpdir(), "torival-scorm-"));
// Unpacked by another reader than the one that packed it, into a folder of its own below the
// LMS's page, as an LMS serves it (the page's service worker then covers the package alone).
const unpacked = spawnSync("python3", ["-m", "zipfile", "-e", pack, join(work, "package")]);
expect(unpacked.status === 0, `the package unpacks: ${unpacked.stderr}`);
const checked = spawnSync("python3", ["-c", `
import sys, zipfile, xml.etree.ElementTree as ET
pack = zipfile.ZipFile(sys.argv[1])
names = set(pack.namelist())
cp = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
adl = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
root = ET.fromstring(pack.read("imsmanifest.xml"))
assert root.findtext(cp + "metadata/" + cp + "schemaversion") == "1.2"
organizations = root.findall(cp + "organizations/" + cp + "organization")
assert len(organizations) == 1, organizations
items = organizations[0].findall(cp + "item")
assert len(items) == 1 and items[0].get("identifierref"), items
resources = root.findall(cp + "resources/" + cp + "resource")
scos = [r for r in resources if r.get(adl + "scormtype") == "sco"]
assert len(scos) == 1 and scos[0].get("identifier") == items[0].get("identifierref")
assert scos[0].get("href") == "index.html"
listed = {f.get("href") for f in scos[0].findall(cp + "file")}
assert listed == names - {"imsmanifest.xml"}, (listed ^ (names - {"imsmanifest.xml"}))
print("manifest ok")
`, pack]);
expect(checked.status === 0, `the manifest is SCORM 1.2's: ${checked.stdout}${checked.stderr}`);

// The run-time's browser build, as the package installs it (its exports name no such path).
const runtime = join(dirname(fileURLToPath(import.meta.url)), "..", "node_modules", "scorm-again", "dist", "scorm12.js");
if (!existsSync(runtime)) {
  console.log("skipped: scorm-again is missing (npm ci in web/ installs it)");
  process.exit(77);
}
copyFileSync(runtime, join(work, "scorm12.js"));
// The LMS's page: its run-time as window.API, the learner's id, what it kept (from the address),
// and the activity in a frame.
writeFileSync(join(work, "lms.html"), `<!doctype html><meta charset="utf-8"><title>LMS</title>
<script src="scorm12.js"></script>
<script>
  window.API = new Scorm12API({ autocommit: false, logLevel: 5 });
  window.API.loadFromJSON({ core: { student_id: "s42", student_name: "Петрова, Анна" }, suspend_data: decodeURIComponent(location.hash.slice(1)) });
</script>
<iframe id="sco" src="package/index.html" style="width: 1300px; height: 1500px"></iframe>`);

const lms = (page, path) => page.evaluate((p) => p.split(".").reduce((object, key) => object?.[key], window.API), path);

await withPage(work, async (browser, url) => {
  await part("an exercise answered in the LMS is scored there", async () => {
    const page = await browser.newPage({ viewport: { width: 1366, height: 900 } });
    page.on("pageerror", (error) => expect(false, `no error on the LMS's page: ${error}`));
    await page.goto(`${url}lms.html`);
    const frame = page.frameLocator("#sco");
    await frame.locator("#exercise-question").filter({ hasText: /./ }).waitFor({ timeout: 60000 });
    const sco = page.frames().find((f) => f.url().endsWith("index.html"));
    await sco.waitForFunction(() => document.getElementById("exercise-question").textContent !== "");
    expect((await lms(page, "cmi.core.lesson_status")) === "incomplete", "the lesson is incomplete at first");
    expect((await lms(page, "cmi.core.score.max")) === "8", "a score out of the eight kinds");
    const kind = await sco.inputValue("#exercise-kind");
    const variant = await sco.inputValue("#exercise-variant");
    expect(kind === "encode", `the first of the learner's exercises is set: ${kind} ${variant}`);
    const key = JSON.parse(spawnSync(cli, ["--exercise", kind, "--seed", variant]).stdout.toString()).exercise.answer;
    await sco.fill("#answer-halves", key.halves.map((level) => (level > 0 ? `+${level}` : String(level))).join(" "));
    await sco.click("#exercise-check");
    await sco.waitForFunction(() => document.getElementById("exercise-result").textContent === "Верно!");
    expect((await lms(page, "cmi.core.score.raw")) === "1", `the right answer scored: ${await lms(page, "cmi.core.score.raw")}`);
    const kept = await lms(page, "cmi.suspend_data");
    expect(kept.startsWith("torival1:s"), `kept for the next visit: ${kept}`);
    // The next visit takes it back: the next exercise is set, the score stays.
    await page.goto(`${url}lms.html#${encodeURIComponent(kept)}`);
    await page.reload();
    await page.frameLocator("#sco").locator("#exercise-question").filter({ hasText: /./ }).waitFor({ timeout: 60000 });
    const again = page.frames().find((f) => f.url().endsWith("index.html"));
    await again.waitForFunction(() => document.getElementById("exercise-question").textContent !== "", null, { timeout: 60000 });
    expect((await again.inputValue("#exercise-kind")) === "decode", "the next visit sets the next exercise");
    expect((await lms(page, "cmi.core.score.raw")) === "1", "and the score is kept");
    await page.close();
  });
}, "package");
