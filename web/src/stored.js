// The last inputs, kept in the browser's localStorage for the next visit. Storage may be full,
// off or forbidden: the page works without it and says what it could not keep.

const KEY = "torival.inputs";

/** What was kept, or null. Anything unreadable counts as nothing kept. */
export function restore() {
  try {
    const kept = JSON.parse(localStorage.getItem(KEY) ?? "null");
    return kept && typeof kept === "object" ? kept : null;
  } catch {
    return null;
  }
}

function write(inputs) {
  try {
    localStorage.setItem(KEY, JSON.stringify(inputs));
    return true;
  } catch {
    return false;
  }
}

/**
 * Keeps `inputs` ({seq1, seq2, ...}). A sequence the storage has no room for is left out (the
 * next visit starts that field empty); the result names the fields left out.
 */
export function keep(inputs) {
  if (write(inputs)) return [];
  const left = [];
  const smaller = { ...inputs };
  // The longer one first: it is the likelier to be too large.
  for (const field of ["seq1", "seq2"].sort((a, b) => inputs[b].length - inputs[a].length)) {
    smaller[field] = "";
    left.push(field);
    if (write(smaller)) return left;
  }
  return left;
}
