"""torival-cli's Moodle XML read as Moodle reads it: the file parses; each question has its name,
text, feedback, penalty, hidden flag and identity; every cloze sub-question is Moodle's embedded
answer syntax with the tool's key as its right answer; a multiple choice has one right code of
four; and every picture a text refers to is embedded and decodes as a PNG of its signal.
Usage: MoodleBank.py TORIVAL-CLI"""
import base64, json, re, struct, subprocess, sys, tempfile, os, xml.etree.ElementTree as ET, zlib

cli = sys.argv[1]
failures = 0

def expect(ok, what):
    global failures
    if not ok:
        failures += 1
        print("FAILED:", what)

def png_size(data):
    """The width and height of a PNG whose chunks and image data all decode."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, idat, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, "a chunk's CRC"
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        if kind == b"IDAT":
            idat += body
        at += 12 + length
    zlib.decompress(idat)
    return size

SUB = re.compile(r"\{1:(NUMERICAL|SHORTANSWER|MULTICHOICE|NM|SA|MC):((?:\\.|[^}\\])*)\}")

def right_answer(answers, kind):
    parts, part, escaped = [], "", False
    for c in answers:
        if escaped:
            part += c; escaped = False
        elif c == "\\":
            escaped = True
        elif c == "~":
            parts.append(part); part = ""
        else:
            part += c
    parts.append(part)
    right = [p[1:] for p in parts if p.startswith("=")]
    assert len(right) >= 1, answers
    return right[0].rsplit(":", 1)[0] if kind in ("NUMERICAL", "NM") else right[0]

for lang in ("ru", "en"):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "bank.xml")
        run = subprocess.run([cli, "--sheet", "24", "--seed", "40", "--format", "moodle", "--page",
                              "https://lab.example/torival/", "--lang", lang, "--output", out], capture_output=True)
        expect(run.returncode == 0, f"the {lang} bank is written: {run.stderr.decode()}")
        root = ET.parse(out).getroot()
        expect(root.tag == "quiz", "a <quiz>")
        questions = [q for q in root if q.get("type") != "category"]
        categories = [q for q in root if q.get("type") == "category"]
        expect(len(questions) == 24 and len(categories) == 24, f"{len(questions)} questions, {len(categories)} categories")
        ids = set()
        for q in questions:
            for element in ("name/text", "questiontext/text", "generalfeedback/text", "penalty", "hidden", "idnumber"):
                expect(q.find(element) is not None, f"{element} in {q.findtext('name/text')}")
            expect(q.find("questiontext").get("format") == "html", "the text is HTML")
            expect(q.findtext("hidden") == "0", "not hidden")
            number = q.findtext("idnumber")
            expect(number not in ids, f"{number} once")
            ids.add(number)
            _, kind, seed = number.split("-")
            key = json.loads(subprocess.run([cli, "--exercise", kind, "--seed", seed, "--lang", lang],
                                            capture_output=True).stdout)["exercise"]["answer"]
            text = q.findtext("questiontext/text")
            files = {f.get("name"): f for f in q.findall("questiontext/file")}
            for name in re.findall(r"@@PLUGINFILE@@/([^\"]+)", text):
                expect(name in files and files[name].get("encoding") == "base64", f"{name} is embedded")
                if name in files:
                    try:
                        width, height = png_size(base64.b64decode(files[name].text))
                        expect(width > 100 and height > 40, f"{name} is a signal's picture: {width}×{height}")
                    except Exception as error:
                        expect(False, f"{name} decodes as a PNG: {error}")
            if kind in ("decode", "identify"):
                expect(len(files) == 1, f"{number}: its signal drawn")
            expect(f"#exercise={kind}&amp;variant={seed}" in q.findtext("generalfeedback/text") or
                   f"#exercise={kind}&variant={seed}" in q.findtext("generalfeedback/text"), f"{number}: the feedback links the variant")
            if q.get("type") == "multichoice":
                expect(q.findtext("single") == "true", "one answer")
                answers = q.findall("answer")
                right = [a.findtext("text") for a in answers if a.get("fraction") == "100"]
                expect(len(answers) == 4 and len(right) == 1, f"{number}: four codes, one right")
                continue
            expect(q.get("type") == "cloze", f"{number} is cloze")
            subs = SUB.findall(text)
            expect(len(re.findall(r"\{1:", text)) == len(subs), f"{number}: every sub-question is in Moodle's syntax")
            rights = [right_answer(answers, t) for t, answers in subs]
            if "halves" in key:
                levels = [float(r) for r in rights[:len(key["halves"])]]
                expect(all(abs(a - b) < 0.01 for a, b in zip(levels, key["halves"])) and len(levels) == len(key["halves"]),
                       f"{number}: the levels are the key's")
            for field in ("bits", "digits", "data"):
                if field in key:
                    expect(key[field] in rights, f"{number}: the {field} are the key's")
            for field in ("position", "transitions"):
                if field in key:
                    expect(str(key[field]) in rights, f"{number}: the {field} is the key's")
            if "positions" in key:
                expect(", ".join(map(str, key["positions"])) in rights, f"{number}: the positions are the key's")

print("ok: the Moodle bank reads as Moodle reads it" if failures == 0 else f"{failures} failures")
sys.exit(1 if failures else 0)
