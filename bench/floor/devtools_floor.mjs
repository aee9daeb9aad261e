// The browser alone, launched and driven over its DevTools pipe by a native
// client: the floor the client's page figures are set beside. It runs the
// browser with the switches given after "--" (the bench passes the engine's
// own, read from the browser the client started), a fresh profile and the
// pipe on descriptors 3 and 4, as the engine's launcher does. Prints one JSON line:
//   {"first_frame_ms": launch to the first screencast frame of the page,
//    "frame_bytes": its size, "click_ms": [raw press+release to the page's
//    pointerdown handler, ...], "close_ms"}
// node devtools_floor.mjs --url URL [--size 1437x866] [--clicks N]
//   [--save-frame file.jpg] [--close 1] [--browser /usr/bin/chromium] [-- switches]
// --close 1 ends with Browser.close and times the browser's own end (close_ms).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

function options(argv) {
  const result = { size: "1437x866", clicks: 0, browser: "/usr/bin/chromium", extra: [] };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--") { result.extra = argv.slice(i + 1); break; }
    const key = argv[i].replace(/^--/, "").replace(/-(.)/g, (_, c) => c.toUpperCase());
    result[key] = argv[++i];
  }
  result.clicks = Number(result.clicks);
  [result.width, result.height] = result.size.split("x").map(Number);
  return result;
}

// The given switches with the pipe and a profile of the floor's own.
function switches(profile, given) {
  const kept = given.filter((word) => !word.startsWith("--user-data-dir=") &&
    !word.startsWith("--remote-debugging-"));
  return ["--remote-debugging-pipe", `--user-data-dir=${profile}`, ...kept];
}

// Messages are JSON, each ended by a NUL byte, both ways.
class Session {
  constructor(commands, messages) {
    this.commands = commands;
    this.next = 1;
    this.replies = new Map();
    this.listeners = [];
    let pending = Buffer.alloc(0);
    messages.on("data", (chunk) => {
      pending = Buffer.concat([pending, chunk]);
      for (let end; (end = pending.indexOf(0)) >= 0; pending = pending.subarray(end + 1)) {
        this.dispatch(JSON.parse(pending.subarray(0, end).toString()));
      }
    });
  }
  dispatch(message) {
    if (message.id && this.replies.has(message.id)) {
      this.replies.get(message.id)(message);
      this.replies.delete(message.id);
    } else if (message.method) {
      for (const listener of this.listeners) listener(message);
    }
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.commands.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve) => this.replies.set(id, resolve));
  }
  once(matches) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (!matches(message)) return;
        this.listeners.splice(this.listeners.indexOf(listener), 1);
        resolve(message);
      };
      this.listeners.push(listener);
    });
  }
}

// On a blank page of its own, as the client's figure uses a page that only
// listens: a click on the portal's page may submit its form and navigate.
const kClickPage = "data:text/html,<html><body style='margin:0;height:100vh'></body></html>";

function withinSeconds(promise, seconds, what) {
  return Promise.race([promise, new Promise((_, reject) =>
    setTimeout(() => reject(new Error(`no ${what} within ${seconds} s`)), seconds * 1000))]);
}

async function clickRoundTrips(session, sessionId, count) {
  if (count === 0) return [];
  const loaded = session.once((m) => m.method === "Page.loadEventFired" && m.sessionId === sessionId);
  session.send("Page.navigate", { url: kClickPage }, sessionId);
  await withinSeconds(loaded, 10, "load of the click page");
  await session.send("Runtime.addBinding", { name: "floorClicked" }, sessionId);
  await session.send("Runtime.evaluate", {
    expression: "addEventListener('pointerdown', () => floorClicked(''), true)",
  }, sessionId);
  const trips = [];
  for (let i = 0; i < count; ++i) {
    const at = { x: 300 + 40 * i, y: 300 + 10 * (i % 5), button: "left", clickCount: 1 };
    await session.send("Input.dispatchMouseEvent", { type: "mouseMoved", ...at }, sessionId);
    const handled = session.once((m) => m.method === "Runtime.bindingCalled" &&
      m.params.name === "floorClicked");
    const before = performance.now();
    session.send("Input.dispatchMouseEvent", { type: "mousePressed", ...at }, sessionId);
    session.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...at }, sessionId);
    await withinSeconds(handled, 5, "answer to a click");
    trips.push(performance.now() - before);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return trips;
}

// Browser.close to the end of the browser's process: its own shutdown, profile written.
async function closeTime(session, child) {
  const ended = new Promise((resolve) => child.on("exit", resolve));
  const before = performance.now();
  session.send("Browser.close");
  await withinSeconds(ended, 10, "end of the browser after Browser.close");
  return performance.now() - before;
}

async function main() {
  const opts = options(process.argv.slice(2));
  const profile = mkdtempSync(join(tmpdir(), "velmora-floor-"));
  const launched = performance.now();
  const child = spawn(opts.browser, switches(profile, opts.extra), {
    stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"], detached: true,
  });
  try {
    const session = new Session(child.stdio[3], child.stdio[4]);
    const { result: { targetId } } = await withinSeconds(
      session.send("Target.createTarget", { url: "about:blank" }), 30, "first target");
    const { result: { sessionId } } = await session.send("Target.attachToTarget",
      { targetId, flatten: true });
    await session.send("Page.enable", {}, sessionId);
    await session.send("Emulation.setDeviceMetricsOverride", {
      width: opts.width, height: opts.height, deviceScaleFactor: 1, mobile: false,
    }, sessionId);
    const committed = session.once((m) => m.method === "Page.frameNavigated" && m.sessionId === sessionId);
    session.send("Page.navigate", { url: opts.url }, sessionId);
    await withinSeconds(committed, 30, "navigation to the page");
    const frame = session.once((m) => m.method === "Page.screencastFrame" && m.sessionId === sessionId);
    session.send("Page.startScreencast", { format: "jpeg", quality: 85, everyNthFrame: 1 }, sessionId);
    // Now and then a page that has painted before the screencast starts sends
    // no frame until it changes: the caller runs the floor again.
    const first = await withinSeconds(frame, 10, "first frame");
    const firstFrameMs = performance.now() - launched;
    session.send("Page.screencastFrameAck", { sessionId: first.params.sessionId }, sessionId);
    if (opts.saveFrame) writeFileSync(opts.saveFrame, Buffer.from(first.params.data, "base64"));
    const clicks = await clickRoundTrips(session, sessionId, opts.clicks);
    const closeMs = opts.close ? await closeTime(session, child) : undefined;
    console.log(JSON.stringify({
      first_frame_ms: firstFrameMs, frame_bytes: first.params.data.length * 3 / 4, click_ms: clicks,
      close_ms: closeMs,
    }));
  } finally {
    try { process.kill(-child.pid, "SIGKILL"); } catch { /* already gone */ }
    rmSync(profile, { recursive: true, force: true });
  }
  process.exit(0);
}

main().catch((error) => { console.error(`devtools_floor: ${error.message}`); process.exit(1); });
