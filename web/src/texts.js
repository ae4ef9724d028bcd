// The page's texts, every one from the core's table, which the catalogue brings whole: the page's
// markup holds only keys (data-text for an element's text, data-title and data-label for its
// tooltip and its spoken name, data-content for a meta element's, data-number for a {number} in
// them), and the scripts ask by key.

let table = {};

/** Takes the core's table: {key: text}. */
export function takeTexts(texts) {
  table = texts;
}

/** The text under a key; a key the table lacks is the page's own fault, and says so. */
export function textOf(key) {
  const text = table[key];
  if (text === undefined) throw new Error(`No text under "${key}"`);
  return text;
}

/** The text under a key with each {name} of `values` put in, as the core's Fill does. */
export function filled(key, values) {
  return textOf(key).replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

/** Puts the texts into the marked elements under `root`. */
export function putTexts(root = document) {
  for (const [attribute, put] of [
    ["text", (element, text) => (element.textContent = text)],
    ["title", (element, text) => (element.title = text)],
    ["label", (element, text) => element.setAttribute("aria-label", text)],
    ["content", (element, text) => element.setAttribute("content", text)],
  ]) {
    for (const element of root.querySelectorAll(`[data-${attribute}]`)) {
      put(element, filled(element.dataset[attribute], { number: element.dataset.number ?? "" }));
    }
  }
}

/** The characters of a text as the core counts them, code points: a character beyond the first
 *  plane is one, though JavaScript holds it as two units. */
export function characterCount(text) {
  let count = text.length;
  for (let i = 0; i < text.length; i++) {
    const unit = text.charCodeAt(i);
    if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next < 0xe000) {
        count--;
        i++;
      }
    }
  }
  return count;
}
