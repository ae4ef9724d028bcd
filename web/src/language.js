// The page's language: the one its address names (?lang=en, or a shared link's lang), the one
// the learner chose here before, or the first of the browser's languages that the tool speaks;
// Russian, the tool's default, otherwise. The page is built in it from the start, so that a
// choice made on the page takes effect as the page loads again.

import { linkedLanguage } from "./links.js";

const KEY = "torival.language";

function stored() {
  try {
    return localStorage.getItem(KEY);
  } catch {
    return null;
  }
}

/** `spoken`: the codes of the catalogue's languages, the default first. Resolves to {code,
 *  chosen}: chosen when the address or the learner named it, not the browser. */
export function pageLanguage(spoken) {
  const asked = new URLSearchParams(location.search).get("lang") ?? linkedLanguage();
  if (spoken.includes(asked)) {
    chooseLanguage(asked);
    return { code: asked, chosen: true };
  }
  const kept = stored();
  if (spoken.includes(kept)) return { code: kept, chosen: true };
  for (const wanted of navigator.languages?.length ? navigator.languages : [navigator.language ?? ""]) {
    const code = wanted.slice(0, 2).toLowerCase();
    if (spoken.includes(code)) return { code, chosen: false };
  }
  return { code: spoken[0], chosen: false };
}

/** Keeps the learner's choice for the next visit. */
export function chooseLanguage(code) {
  try {
    localStorage.setItem(KEY, code);
  } catch {
    // A browser that keeps nothing shows the page in the language it asks for.
  }
}
