// The page's preference folder as Emscripten's IDBFS keeps it in IndexedDB: a database named
// after the folder, one record per file, keyed by its path, holding its bytes.
const database = '/prefs';
const store = 'FILE_DATA';

// Every file of the folder, path to text.
export async function readStoredFiles(page) {
  return page.evaluate(({ database, store }) => new Promise((resolve, reject) => {
    const open = indexedDB.open(database);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction(store);
      const records = transaction.objectStore(store);
      const keys = records.getAllKeys();
      const values = records.getAll();
      transaction.oncomplete = () => {
        const files = {};
        keys.result.forEach((key, i) => {
          if (values.result[i].contents) {
            files[key] = new TextDecoder().decode(values.result[i].contents);
          }
        });
        open.result.close();
        resolve(files);
      };
    };
  }), { database, store });
}

// Puts a file into the folder as IDBFS would have stored it.
export async function storeFile(page, path, text) {
  await page.evaluate(({ database, store, path, text }) => new Promise((resolve, reject) => {
    const open = indexedDB.open(database);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction(store, 'readwrite');
      transaction.objectStore(store).put({
        timestamp: new Date(),
        mode: 0o100600,
        contents: new TextEncoder().encode(text),
      }, path);
      transaction.oncomplete = () => {
        open.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), { database, store, path, text });
}

// Waits until the page has stored a file at that path; its text.
export async function waitForStoredFile(page, path, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const files = await readStoredFiles(page).catch(() => ({}));
    if (files[path] !== undefined) return files[path];
    if (Date.now() > end) throw new Error(`the page stored no ${path} in ${timeoutMs} ms`);
    await page.waitForTimeout(100);
  }
}
