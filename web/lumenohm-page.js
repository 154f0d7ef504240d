// The page's side of the browser back end (backends/web/web_device.cpp): the canvas at the
// largest whole factor of device pixels, key and text events queued for the program, the
// bell, full screen, the on-screen keyboard of phones and the ended screen.
'use strict';
(function () {
  const kWidth = 640;
  const kBeepHz = 800;
  const kBeepSeconds = 0.25;

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const input = document.getElementById('keys');
  const message = document.getElementById('message');
  const screenText = document.getElementById('screen-text');
  const typed = document.getElementById('typed');
  const said = document.getElementById('said');
  const hint = document.getElementById('hint');
  const results = document.getElementById('results');
  const resultLines = document.getElementById('result-lines');
  const kScreenName = "The program's screen";

  // What the program has not taken yet: "k" and a key's standard name, or "t" and text.
  // The program maps the names to PC keys itself.
  const events = [];
  let wake = null;
  let audio = null;
  let toneEnd = 0;  // when the last tone started ends, on the audio clock
  let pictureHeight = canvas.height;

  // Read by the tests and the benchmark.
  const status = { frames: 0, cursorLit: false, ended: false, bells: 0, firstFrameMs: null,
                   waiting: false };
  // The program waits for a key with nothing queued: every key so far has been taken.
  status.settled = () => status.waiting && events.length === 0;
  window.lumenohm = status;

  // Where the picture goes, in device pixels: at the largest whole factor where that fills
  // at least this share of the page's width or height (whichever binds), else at the fitted
  // size, which the program draws itself with every line kept and of one width.
  const kWholeFill = 0.85;
  // The page's visible part: without the on-screen keyboard where it covers the page, but the
  // whole page while the user has zoomed in.
  function visible() {
    const view = window.visualViewport;
    if (view && Math.abs(view.scale - 1) < 0.01)
      return { width: view.width, height: view.height, top: view.offsetTop };
    return { width: window.innerWidth, height: window.innerHeight, top: 0 };
  }

  function placement(height) {
    const ratio = window.devicePixelRatio || 1;
    const area = visible();
    const deviceWidth = Math.round(area.width * ratio);
    const deviceHeight = Math.round(area.height * ratio);
    const fit = Math.min(deviceWidth / kWidth, deviceHeight / height);
    const factor = Math.floor(fit);
    let width, drawnHeight, fitted = false;
    if (factor >= 1 && factor >= kWholeFill * fit) {
      width = kWidth * factor;
      drawnHeight = height * factor;
    } else {
      // The shape kept: 16:10 or 4:3, in whole pixels.
      width = Math.max(1, Math.min(deviceWidth, Math.floor(kWidth * fit)));
      drawnHeight = Math.round(width * height / kWidth);
      if (drawnHeight > deviceHeight) {
        drawnHeight = Math.max(1, deviceHeight);
        width = Math.min(width, Math.floor(drawnHeight * kWidth / height));
      }
      fitted = true;
    }
    return { ratio, fitted, factor, width, height: drawnHeight,
             left: Math.floor((deviceWidth - width) / 2),
             top: Math.round(area.top * ratio) + Math.floor((deviceHeight - drawnHeight) / 2) };
  }

  // The canvas placed as `at` says, for what it holds now. A transform, not a CSS width and
  // left: layout rounds those to 1/64 of a CSS pixel, which at ratios such as 1.5 leaves the
  // edges between device pixels, blended with the black around them.
  function place(at) {
    const scale = at.fitted ? 1 : at.factor;
    canvas.style.width = canvas.width + 'px';
    canvas.style.height = canvas.height + 'px';
    canvas.style.transform =
        `translate(${at.left / at.ratio}px, ${at.top / at.ratio}px) scale(${scale / at.ratio})`;
    status.scale = at.fitted ? at.width / kWidth : at.factor;
    status.fitted = at.fitted;
    status.placed = { left: at.left, top: at.top, width: at.width, height: at.height };
  }

  // The canvas holds the picture at its own size (640 wide) or at the fitted size: a change of
  // page size that needs another fitted size asks the program to draw again.
  function layout() {
    const at = placement(pictureHeight);
    const holds = at.fitted ? canvas.width === at.width && canvas.height === at.height
                            : canvas.width === kWidth && canvas.height === pictureHeight;
    if (holds) place(at);
    else if (wake) wake();
  }

  function push(event) {
    hint.hidden = true;  // typing has started
    events.push(event);
    if (wake) wake();
  }

  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      audio = new Context();
      if (audio.state === 'suspended') audio.resume().catch(() => {});
    } catch (error) {
      audio = null;  // no sound here: the bell stays silent
    }
  }

  function toggleFullScreen() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    const exit = document.exitFullscreen || document.webkitExitFullscreen;
    const current = document.fullscreenElement || document.webkitFullscreenElement;
    try {
      const result = current ? exit.call(document) : request.call(root);
      if (result && result.catch) result.catch(() => {});
    } catch (error) {
      // Refused (an embedding frame, say): the picture stays as it is.
    }
  }

  function oneCharacter(key) {
    return [...key].length === 1;
  }

  document.addEventListener('keydown', (event) => {
    startAudio();
    const key = event.key;
    if (key === 'F11' || (event.altKey && key === 'Enter')) {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    // The browser keeps its own shortcuts and function keys.
    if (event.metaKey || (event.ctrlKey && !event.altKey) || /^F\d+$/.test(key)) return;
    if (key === 'Unidentified' || key === 'Process' || key === 'Dead') return;  // beforeinput
    if (oneCharacter(key)) push('t' + key);
    else push('k' + key);
    // Backspace, Tab and the arrows never reach the browser, nor typed text the field.
    event.preventDefault();
  });

  // An on-screen keyboard sends its text and its Backspace and Enter to the field. The field
  // keeps one blank before the caret, so that Backspace has something to delete and is sent.
  const kKept = ' ';
  function keepField() {
    input.value = kKept;
    input.setSelectionRange(kKept.length, kKept.length);
  }
  input.addEventListener('beforeinput', (event) => {
    if (event.isComposing || !event.cancelable) return;  // taken from the input event
    event.preventDefault();
    if (event.inputType === 'insertText' && event.data) push('t' + event.data);
    else if (event.inputType.startsWith('deleteContentBackward')) push('kBackspace');
    else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph')
      push('kEnter');
  });
  // What could not be refused (a finished composition, say): the difference, then back.
  input.addEventListener('input', (event) => {
    if (event.isComposing) return;
    const value = input.value;
    if (value.length < kKept.length) push('kBackspace');
    else if (value.startsWith(kKept) && value.length > kKept.length)
      push('t' + value.slice(kKept.length));
    keepField();
  });
  input.addEventListener('focus', keepField);

  // A tap brings up the on-screen keyboard.
  function focusInput() {
    startAudio();
    input.focus({ preventScroll: true });
  }
  // A tap: one finger, put down and lifted near where it went down. A pinch or a pan is the
  // browser's zoom, not a tap.
  let touch = null;
  document.addEventListener('touchstart', (event) => {
    const t = event.touches[0];
    touch = event.touches.length === 1 ? { x: t.clientX, y: t.clientY } : { x: NaN, y: NaN };
  }, { passive: true });
  document.addEventListener('touchend', (event) => {
    const t = event.changedTouches[0];
    const tap = touch && event.touches.length === 0 && t &&
                Math.hypot(t.clientX - touch.x, t.clientY - touch.y) < 10;
    if (event.touches.length === 0) touch = null;
    if (!tap) return;
    event.preventDefault();  // no mouse events after it, whose press would take the focus
    focusInput();
  }, { passive: false });
  document.addEventListener('mousedown', (event) => {
    event.preventDefault();
    focusInput();
  });

  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
  layout();
  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0)
    hint.hidden = false;

  // The screen as text, kept in step with it: its rows, the entry's prompt as the field's name
  // and what it holds, and what is new said aloud (politely) when an entry begins or the
  // screen waits for a key: a new field, a refusal, the result. Typing is not said again.
  let spokenRows = [];
  let spokenEntry = -1;
  function showText(text) {
    const rows = text.rows.filter((row) => row !== '');
    screenText.replaceChildren(...rows.map((row) => {
      const line = document.createElement('p');
      line.textContent = row;
      return line;
    }));
    input.setAttribute('aria-label', text.entry ? text.prompt : rows[rows.length - 1] || 'keyboard');
    typed.textContent = text.entry ? text.typed : '';
    canvas.setAttribute('aria-label', text.picture || kScreenName);
    status.text = text;
    if (text.entry !== 0 && text.entry === spokenEntry) return;
    const news = text.rows.filter((row, i) => row !== '' && row !== spokenRows[i]);
    if (text.picture && !spokenRows.picture) news.unshift(text.picture);
    if (news.length) said.textContent = news.join('\n');
    spokenRows = text.rows;
    spokenRows.picture = text.picture;
    spokenEntry = text.entry;
  }

  const page = {
    fittedSize(height) {
      pictureHeight = height;
      const at = placement(height);
      return at.fitted ? (at.width << 16) | at.height : 0;
    },
    draw(heap, pointer, pictureWidth, height, x, y, width, rows, cursorLit) {
      if (pictureWidth !== canvas.width || height !== canvas.height) {
        canvas.width = pictureWidth;
        canvas.height = height;
      }
      place(placement(pictureHeight));
      const pixels = new Uint8ClampedArray(heap.buffer, pointer, pictureWidth * height * 4);
      context.putImageData(new ImageData(pixels, pictureWidth, height), 0, 0, x, y, width, rows);
      status.frames += 1;
      status.cursorLit = cursorLit;
      if (status.firstFrameMs === null) status.firstFrameMs = performance.now();
      if (status.onFrame) status.onFrame();
    },
    bell() {
      status.bells += 1;
      if (!audio || audio.state === 'closed') return;
      // One tone playing and one waiting at most, as the window does: a burst of bells (a
      // long paste, a held key) must not stack up tones or ring on long after it.
      const now = audio.currentTime;
      const start = Math.max(now, toneEnd);
      if (start - now >= kBeepSeconds) return;
      try {
        const tone = audio.createOscillator();
        const volume = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = kBeepHz;
        volume.gain.value = 0.1;
        tone.connect(volume).connect(audio.destination);
        tone.start(start);
        tone.stop(start + kBeepSeconds);
        toneEnd = start + kBeepSeconds;
      } catch (error) {
        // No sound after all: silent, as without a sound card.
      }
    },
    text: showText,
    resultLine(line) {
      const item = document.createElement('li');
      item.textContent = line;
      resultLines.append(item);
      results.hidden = false;
      status.resultLines = resultLines.children.length;
    },
    ended(ended) {
      status.ended = ended;
      canvas.hidden = ended;
      message.hidden = !ended;
      message.textContent = 'lumenohm has ended. Press Enter, or reload the page, to start again.';
      if (ended) {
        screenText.replaceChildren();
        typed.textContent = '';
        input.setAttribute('aria-label', message.textContent);
        said.textContent = message.textContent;
        spokenRows = [];
        spokenEntry = -1;
      }
    },
    failure(text) {
      canvas.hidden = true;
      message.hidden = false;
      message.textContent = 'lumenohm cannot run: ' + text;
    },
    waitForEvent(timeoutMs) {
      if (events.length) return Promise.resolve(1);
      status.waiting = true;
      return new Promise((resolve) => {
        let timer = null;
        wake = () => {
          wake = null;
          status.waiting = false;
          if (timer !== null) clearTimeout(timer);
          resolve(1);
        };
        if (timeoutMs >= 0) {
          timer = setTimeout(() => {
            wake = null;
            status.waiting = false;
            resolve(events.length ? 1 : 0);
          }, timeoutMs);
        }
      });
    },
    takeEvent() {
      return events.length ? events.shift() : null;
    },
  };

  // The program's wasm, by the name this build gave it.
  const wasm = document.querySelector('meta[name="lumenohm-wasm"]');
  const locateFile = (name) => (wasm && name.endsWith('.wasm') ? wasm.content : name);
  createLumenohm({ page, locateFile }).catch((error) => page.failure(String(error)));

  // Kept for starting without the network, once the page is up; served pages only.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {
        // Not kept (a private window, say): the page still runs while it is open.
      });
    });
  }
})();
