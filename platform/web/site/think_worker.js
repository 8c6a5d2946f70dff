// The page's thinking worker: the engine and the game (orvane-think.wasm) answer the computer
// player's requests here, away from the page, so the page keeps drawing while the computer
// thinks. Messages: { seed } once, then { number, request } with the request as text; each
// answer goes back as { number, answer }. The review's worker sends { number, review } with a
// review request as text instead, and gets { number, answer } as well.
"use strict";
let ready = false;
const waiting = [];

function take(message) {
  if (message.seed !== undefined) {
    Module._orvane_think_init(message.seed);
    return;
  }
  const answer = message.review !== undefined
    ? Module.ccall("orvane_review", "string", ["string"], [message.review])
    : Module.ccall("orvane_think", "string", ["string"], [message.request]);
  postMessage({ number: message.number, answer });
}

var Module = {
  onRuntimeInitialized() {
    ready = true;
    while (waiting.length > 0) take(waiting.shift());
  },
};

self.onmessage = (event) => {
  if (ready) take(event.data);
  else waiting.push(event.data);
};

importScripts("orvane-think.js");
