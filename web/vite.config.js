import { defineConfig } from "vite";

/** The first paint waits for the page's script, which puts the catalogue's controls in place:
 *  painted before it, they would move everything below them when they come. */
const paintAfterScript = {
  name: "paint-after-script",
  transformIndexHtml: {
    order: "post",
    handler: (html) => html.replace(/<script type="module" crossorigin /, '<script type="module" crossorigin blocking="render" '),
  },
};

// Relative paths, so that the built page works from any folder of any static server.
export default defineConfig({
  base: "./",
  build: { outDir: "../build-web/page", emptyOutDir: true },
  plugins: [paintAfterScript],
});
