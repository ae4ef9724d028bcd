import { defineConfig } from "vite";

// Relative paths, so that the built page works from any folder of any static server.
export default defineConfig({
  base: "./",
  build: { outDir: "../build-web/page", emptyOutDir: true },
});
