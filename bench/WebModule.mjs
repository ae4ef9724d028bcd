// The built WebAssembly module, loaded in node for the benchmarks, or the process ends saying
// how to build it.
import { readFileSync, existsSync } from "node:fs";
import { createRequire } from "node:module";
import { resolve } from "node:path";

export async function loadTorival(given) {
  const moduleFile = resolve(given ?? "");
  if (!existsSync(moduleFile)) {
    console.log(`no ${moduleFile} ('make web' builds it)`);
    process.exit(1);
  }
  const require = createRequire(import.meta.url);
  return require(moduleFile)({ wasmBinary: readFileSync(moduleFile.replace(/\.js$/, ".wasm")) });
}
