// The lines a program or a page prints, kept in order, with waits for the first line that
// matches.
export class LineWatch {
  constructor() {
    this.lines = [];
    this.waiters = [];
  }

  add(line) {
    this.lines.push(line);
    this.waiters = this.waiters.filter((waiter) => !waiter(line));
  }

  // What a failed wait shows of what was printed.
  printedSoFar() {
    return this.lines.slice(-40).join('\n');
  }

  // The first line (seen already or still to come) that matches, or a failure after the time.
  waitForLine(pattern, timeoutMs = 30000) {
    const seen = this.lines.find((line) => pattern.test(line));
    if (seen !== undefined) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        reject(new Error(`no line like ${pattern} in ${timeoutMs} ms; what was printed:\n` +
          this.printedSoFar()));
      }, timeoutMs);
      this.waiters.push((line) => {
        if (!pattern.test(line)) return false;
        clearTimeout(timer);
        resolve(line);
        return true;
      });
    });
  }

  linesMatching(pattern) {
    return this.lines.filter((line) => pattern.test(line));
  }
}
