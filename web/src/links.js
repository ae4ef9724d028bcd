// Links to a session: its text deflated and base64url-encoded in the address's fragment, which
// no browser sends to a server, with the language of the page that made it:
// "#session=…&lang=en". A class's test comes the same way, as torival-cli's --format links
// writes it: "#test=…&lang=ru".

const LINK_KEY = "#session=";
const TEST_KEY = "#test=";
/** A variant of an exercise, as a Moodle question's feedback links to it: "#exercise=hamming&variant=17". */
const EXERCISE_KEY = "#exercise=";

/** The fragment's fields: session and lang. */
function fragment() {
  return new URLSearchParams(location.hash.slice(1));
}

/** The language a link in the address names, or null. */
export function linkedLanguage() {
  return [LINK_KEY, TEST_KEY, EXERCISE_KEY].some((key) => location.hash.startsWith(key)) ? fragment().get("lang") : null;
}
/** Longer links are refused: mail and chat programs cut them. */
const LINK_LIMIT = 32 * 1024;

async function deflated(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replaceAll("+", "-").replaceAll("/", "_").replace(/=+$/, "");
}

/** The link's text, inflated no further than `limit` bytes: a few kilobytes of link can inflate
 *  to gigabytes, so a longer text is refused as no session while it inflates. */
export async function inflated(encoded, limit) {
  const binary = atob(encoded.replaceAll("-", "+").replaceAll("_", "/"));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const chunks = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      await reader.cancel();
      throw new RangeError("too large");
    }
    chunks.push(value);
  }
  return new TextDecoder().decode(await new Blob(chunks).arrayBuffer());
}

/** The session text the page's address brings, at most `limit` bytes (a promise; it fails for
 *  a corrupt or larger one), or null. */
export function linkedSession(limit) {
  return location.hash.startsWith(LINK_KEY) ? inflated(fragment().get("session") ?? "", limit) : null;
}

/** The test file's text the page's address brings, at most `limit` bytes (a promise; it fails
 *  for a corrupt or larger one), or null. */
export function linkedTest(limit) {
  return location.hash.startsWith(TEST_KEY) ? inflated(fragment().get("test") ?? "", limit) : null;
}

/** The exercise and variant the page's address names, {kind, variant}, or null. */
export function linkedExercise() {
  if (!location.hash.startsWith(EXERCISE_KEY)) return null;
  const variant = Number(fragment().get("variant"));
  return { kind: fragment().get("exercise") ?? "", variant: Number.isInteger(variant) && variant >= 1 ? variant : 1 };
}

/** The address keeps no session once taken: a reload shows what the learner did since. */
export function forgetLink() {
  history.replaceState(null, "", location.pathname + location.search);
}

/** A link that opens the page with a session's text, in the page's language; null when it would
 *  be too long. */
export async function linkTo(sessionText) {
  const encoded = await deflated(sessionText);
  if (encoded.length > LINK_LIMIT) return null;
  return `${location.origin}${location.pathname}${LINK_KEY}${encoded}&lang=${document.documentElement.lang}`;
}
