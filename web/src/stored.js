// The last inputs, kept in the browser's localStorage for the next visit. Storage may be full,
// off or forbidden: the page works without it and says what it could not keep.

const KEY = "torival.inputs";

/** The session text kept, or null; the core decides whether it is one. */
export function restore() {
  try {
    return localStorage.getItem(KEY);
  } catch {
    return null;
  }
}

function write(text) {
  try {
    localStorage.setItem(KEY, text);
    return true;
  } catch {
    return false;
  }
}

/**
 * Keeps the first of `candidates` ({text, left}, each smaller than the one before) that the
 * storage has room for; the result is its `left`, what it leaves out, or the last one's when
 * none fits.
 */
export function keep(candidates) {
  let left = [];
  for (const candidate of candidates) {
    left = candidate.left;
    if (write(candidate.text)) return left;
  }
  return left;
}
