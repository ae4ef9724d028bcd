// What the page hands the learner as files: a download under a name.

/** How long a download's object URL outlives its click. The browser fetches it only once the
 *  download starts, which a batch of files (the CSV tables are 16) or a busy machine can put off
 *  well past a second; a URL revoked before then cancels that file. */
const URL_LIFETIME_MS = 120000;

/** Offers `blob` for download as `name`. */
export function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), URL_LIFETIME_MS);
}
