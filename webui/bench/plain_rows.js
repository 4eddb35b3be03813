// The yardstick: the benchmark's rows built and changed by hand in plain JavaScript, with the same
// elements, attributes, values and listeners as the module's keyed list, and the same operations.
export function plainRows(parent, dateType) {
  const container = document.createElement('div');
  container.setAttribute('id', 'plain-rows');
  parent.appendChild(container);
  let records = [];

  const field = (item, name, type, key) => {
    const input = document.createElement('input');
    input.setAttribute('class', name);
    input.setAttribute('type', type);
    input.value = item[key];
    input.addEventListener('input', (event) => { item[key] = event.target.value; });
    return input;
  };
  const build = (item) => {
    const row = document.createElement('div');
    row.setAttribute('class', 'entries-row');
    const label = field(item, 'task', 'text', 'label');
    row.appendChild(field(item, 'date', dateType, 'date'));
    row.appendChild(field(item, 'spent', 'number', 'spent'));
    row.appendChild(label);
    row.appendChild(field(item, 'bin', 'text', 'bin'));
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
