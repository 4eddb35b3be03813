// The yardstick: the benchmark's rows built and changed by hand in plain JavaScript as a careful
// hand writes them: each row a copy of one row template with its values set, and one listener for
// the whole list that finds the row's item from the input, rather than one per input. Same
// elements, attributes and values as the module's keyed list, and the same operations.
export function plainRows(parent, dateType) {
  const container = document.createElement('div');
  container.setAttribute('id', 'plain-rows');
  parent.appendChild(container);
  let records = [];

  const template = document.createElement('div');
  template.setAttribute('class', 'entries-row');
  for (const [name, type] of [['date', dateType], ['spent', 'number'], ['task', 'text'], ['bin', 'text']]) {
    const input = document.createElement('input');
    input.setAttribute('class', name);
    input.setAttribute('type', type);
    template.appendChild(input);
  }
  // The item's field that each input edits, by the input's class.
  const fields = { date: 'date', spent: 'spent', task: 'label', bin: 'bin' };
  container.addEventListener('input', (event) => {
    const input = event.target;
    input.parentNode.item[fields[input.className]] = input.value;
  });

  const build = (item) => {
    const row = template.cloneNode(true);
    const date = row.firstChild;
    const spent = date.nextSibling;
    const label = spent.nextSibling;
    date.value = item.date;
    spent.value = item.spent;
    label.value = item.label;
    label.nextSibling.value = item.bin;
    row.item = item;
    return { item, row, label };
  };

  return {
    setRows(items) {
      container.textContent = '';
      records = items.map(build);
      const fragment = document.createDocumentFragment();
      for (const record of records) fragment.appendChild(record.row);
      container.appendChild(fragment);
    },
    swap(a, b) {
      const first = records[a].row;
      const second = records[b].row;
      const after = second.nextSibling;
      container.insertBefore(second, first);
      container.insertBefore(first, after);
      [records[a], records[b]] = [records[b], records[a]];
    },
    change(index, label) {
      const record = records[index];
      record.item.label = label;
      record.label.value = label;
    },
    remove(index) {
      records[index].row.remove();
      records.splice(index, 1);
    },
  };
}
