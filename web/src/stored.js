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

/** Where a kept state that does not read is set aside, once, before anything is kept over it. */
export const ASIDE_KEY = "torival.inputs.unread";

/** Sets the kept text aside under ASIDE_KEY, unless something is set aside already. */
export function setAside(text) {
  try {
    if (localStorage.getItem(ASIDE_KEY) === null) localStorage.setItem(ASIDE_KEY, text);
  } catch {
    // Storage that keeps nothing keeps no copy either.
  }
}

/**
 * Keeps the first of `candidates` ({text, left}, each smaller than the one before) that the
 * storage has room for; the result is its `left`, what it leaves out, or null when even the last
 * cannot be kept (the storage is off, forbidden or full).
 */
export function keep(candidates) {
  for (const candidate of candidates) {
    if (write(candidate.text)) return candidate.left;
  }
  return null;
}
