// The demo game: a starfield with a ship that the keys steer, a glow that
// follows the mouse, bursts where the player clicks, a chat line, and a frame
// code that lets a reader of the painted view count the frames it shows.
"use strict";

(() => {
  const config = window.VELMORA_GAME;
  const canvas = document.getElementById("view");
  const context = canvas.getContext("2d");
  const chat = document.getElementById("chat");
  const log = document.getElementById("log");
  const hud = document.getElementById("hud");
  const serverName = new URLSearchParams(location.search).get("client") === "3" ? "Nocturne" : "Aurora";
  const started = performance.now();

  // Tests and benchmarks read what the page saw from the portal's event log.
  // The time is the wall clock in milliseconds, comparable with the tester's.
  function report(type, data = {}) {
    const event = { type, t: performance.timeOrigin + performance.now(),
                    view: [innerWidth, innerHeight], ...data };
    fetch("/zivorod/vlmr/events", { method: "POST", keepalive: true,
      headers: { "Content-Type": "application/json" }, body: JSON.stringify(event) })
      .catch(() => {});
  }

  const state = {
    frame: 0,
    ship: { x: 700, y: 500 },
    pointer: { x: -100, y: -100 },
    bursts: [],
    keys: new Set(),
    lastChat: "",
  };

  const stars = Array.from({ length: 160 }, (_, i) => ({
    x: (i * 7919) % 1920, y: (i * 104729) % 1080, speed: 0.3 + (i % 5) * 0.25,
  }));

  let sky = null;
  function resize() {
    canvas.width = innerWidth;
    canvas.height = innerHeight;
    sky = context.createLinearGradient(0, 0, innerWidth * 0.4, innerHeight);
    sky.addColorStop(0, "#0b1030");
    sky.addColorStop(0.6, "#1b1848");
    sky.addColorStop(1, "#3a1f6b");
  }

  function updateTitle() {
    const seconds = Math.floor((performance.now() - started) / 1000);
    const clock = `${String(Math.floor(seconds / 60)).padStart(2, "0")}:${String(seconds % 60).padStart(2, "0")}`;
    const chatPart = state.lastChat ? ` | last: ${state.lastChat}` : "";
    document.title = `Velmora | ${serverName} | ${clock}${chatPart}`;
  }

  function steer() {
    const step = 6;
    if (state.keys.has("ArrowLeft") || state.keys.has("KeyA")) state.ship.x -= step;
    if (state.keys.has("ArrowRight") || state.keys.has("KeyD")) state.ship.x += step;
    if (state.keys.has("ArrowUp") || state.keys.has("KeyW")) state.ship.y -= step;
    if (state.keys.has("ArrowDown") || state.keys.has("KeyS")) state.ship.y += step;
    state.ship.x = Math.max(20, Math.min(canvas.width - 20, state.ship.x));
    state.ship.y = Math.max(20, Math.min(canvas.height - 20, state.ship.y));
  }

  function drawFrameCode() {
    const { bits, cell, left, top } = config.frameCode;
    context.fillStyle = "#000";
    context.fillRect(left - 4, top - 4, bits * cell + 8, cell + 8);
    context.fillStyle = "#fff";
    for (let bit = 0; bit < bits; ++bit) {
      if (state.frame & (1 << bit)) context.fillRect(left + bit * cell, top, cell, cell);
    }
  }

  function draw() {
    const { width, height } = canvas;
    context.fillStyle = sky;
    context.fillRect(0, 0, width, height);
    context.fillStyle = "#c9c3e6";
    for (const star of stars) {
      const x = (star.x - state.frame * star.speed) % width;
      context.fillRect(x < 0 ? x + width : x, star.y % height, 2, 2);
    }
    const glow = context.createRadialGradient(state.pointer.x, state.pointer.y, 0,
                                              state.pointer.x, state.pointer.y, 90);
    glow.addColorStop(0, "rgba(232, 194, 90, 0.55)");
    glow.addColorStop(1, "rgba(58, 31, 107, 0)");
    context.fillStyle = glow;
    context.fillRect(state.pointer.x - 90, state.pointer.y - 90, 180, 180);
    state.bursts = state.bursts.filter((burst) => burst.age < 40);
    for (const burst of state.bursts) {
      context.strokeStyle = `rgba(232, 194, 90, ${1 - burst.age / 40})`;
      context.lineWidth = 3;
      context.beginPath();
      context.arc(burst.x, burst.y, 10 + burst.age * 2, 0, Math.PI * 2);
      context.stroke();
      burst.age += 1;
    }
    context.fillStyle = "#e8c25a";
    context.beginPath();
    context.moveTo(state.ship.x + 22, state.ship.y);
    context.lineTo(state.ship.x - 14, state.ship.y - 12);
    context.lineTo(state.ship.x - 6, state.ship.y);
    context.lineTo(state.ship.x - 14, state.ship.y + 12);
    context.fill();
    drawFrameCode();
  }

  // The page's own frame rate, reported every two seconds.
  let rateStart = performance.now();
  let rateFrames = 0;
  function tick(now) {
    state.frame += 1;
    rateFrames += 1;
    steer();
    draw();
    if (now - rateStart >= 2000) {
      const fps = (rateFrames * 1000) / (now - rateStart);
      hud.textContent = `${serverName} | ${fps.toFixed(1)} fps`;
      report("rate", { frames: rateFrames, ms: now - rateStart, fps, frame: state.frame });
      rateStart = now;
      rateFrames = 0;
    }
    requestAnimationFrame(tick);
  }

  function sendChat() {
    const text = chat.value.trim();
    if (!text) return;
    const line = document.createElement("div");
    line.textContent = `You: ${text}`;
    log.prepend(line);
    while (log.childElementCount > 8) log.lastElementChild.remove();
    state.lastChat = text;
    chat.value = "";
    updateTitle();
    report("chat", { text });
  }

  addEventListener("resize", () => { resize(); report("resize"); });
  addEventListener("pointermove", (event) => { state.pointer = { x: event.clientX, y: event.clientY }; });
  canvas.addEventListener("pointerdown", (event) => {
    state.bursts.push({ x: event.clientX, y: event.clientY, age: 0 });
    report("pointerdown", { x: event.clientX, y: event.clientY, button: event.button });
  });
  addEventListener("keydown", (event) => {
    if (event.target === chat) return;
    state.keys.add(event.code);
    report("keydown", { key: event.key, code: event.code });
  });
  addEventListener("keyup", (event) => state.keys.delete(event.code));
  chat.addEventListener("keydown", (event) => { if (event.key === "Enter") sendChat(); });
  chat.addEventListener("compositionend", (event) => report("ime", { text: event.data }));
  document.getElementById("alert").addEventListener("click", () => {
    alert("Daily bonus: 100 moonstones");
    report("alert-closed");
  });
  document.getElementById("open_window").addEventListener("click", () => {
    // A client may hand back a window that it closes before anything loads in it (the engine
    // has no way to refuse one outright), so what counts is whether a window is still open
    // once the client has had its say.
    const opened = window.open(config.guildUrl, "guild");
    let waited = 0;
    const settle = setInterval(() => {
      waited += 100;
      if (opened !== null && !opened.closed && waited < 5000) return;
      clearInterval(settle);
      report("window-open", { opened: opened !== null && !opened.closed });
    }, 100);
  });
  document.getElementById("quality").addEventListener("change", (event) => {
    report("quality", { value: event.target.value });
  });

  resize();
  updateTitle();
  setInterval(updateTitle, 1000);
  report("load", { href: location.href });
  requestAnimationFrame(tick);
})();
